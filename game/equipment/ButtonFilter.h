#pragma once
// One choice of the merge grid's slot filter: a button whose background shows whether it is the
// filter in use.
#include <array>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

struct ButtonFilterConfig {
    engine::SceneRef<engine::Button> btnChoose;
    engine::SceneRef<engine::Image> imgBackground;
    // Sprite ids: 0 unselected, 1 selected.
    std::array<std::string, 2> spriteBackground{"filter_off", "filter_on"};
    // Tints drawn with the sprites (the desktop client draws unknown sprites as boxes of their
    // tint): 0 unselected, 1 selected.
    std::array<glm::vec4, 2> colorBackground{glm::vec4(0.22f, 0.24f, 0.3f, 1.0f),
                                             glm::vec4(0.95f, 0.7f, 0.2f, 1.0f)};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ButtonFilterConfig, btnChoose, imgBackground,
                                                spriteBackground, colorBackground)
};

class ButtonFilter final : public engine::Component, public ButtonFilterConfig {
public:
    using Config = ButtonFilterConfig;

    // True: the selected background; false: the unselected one.
    void ToggleImageBackground(bool flag);
};

}  // namespace game
