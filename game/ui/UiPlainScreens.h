#pragma once
// Screens with nothing beyond the base behaviour: the stage-selection screen (holding the stage
// buttons) and the loading overlay.
#include "game/ui/UICanvas.h"

namespace game {

class UiStage final : public UICanvasPlain {};
class UiLoading final : public UICanvasPlain {};

}  // namespace game
