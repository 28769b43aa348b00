#pragma once
// A tutorial panel that holds the game still while it is up: game time stops when it appears and
// runs again when it goes. Its next button puts it away.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

struct TutorialPopUpConfig {
    engine::SceneRef<engine::Button> buttonNext;
    engine::SceneRef<engine::Text> text;  // where the tutorial text is shown
    std::string textTutorial;             // the text; empty keeps the label's own
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TutorialPopUpConfig, buttonNext, text, textTutorial)
};

class TutorialPopUp final : public engine::Component, public TutorialPopUpConfig {
public:
    using Config = TutorialPopUpConfig;

    void OnEnable() override;
    void OnDisable() override;

    void OnClickNext();
};

}  // namespace game
