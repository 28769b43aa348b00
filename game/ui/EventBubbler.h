#pragma once
// Lets a tap on its element reach the elements under it too. The element takes taps through a
// Button on the same object; when it is clicked, every other pressable button whose rectangle
// holds the tap point is clicked as well. (The interface reports taps to buttons only, so a tap
// is the one pointer event there is to pass on.)
#include "engine/core/Component.h"

namespace game {

class EventBubbler final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Passes the click at the current pointer (or first touch) on; returns how many took it.
    int OnPointerClick();

private:
    void OnClicked() { OnPointerClick(); }
};

}  // namespace game
