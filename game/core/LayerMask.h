#pragma once
// The game names layer masks as the engine does (a number or a list of layer names in data).
#include "engine/core/LayerMask.h"

namespace game {

using LayerMask = engine::LayerMask;

}  // namespace game
