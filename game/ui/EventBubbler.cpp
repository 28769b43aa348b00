/*
 * Passes a click on this element on to the buttons lying under the same point. While enabled it
 * listens to the Button on its own object; a click there runs OnPointerClick, which gathers the
 * matching buttons of the canvases and then clicks them.
 */
#include "game/ui/EventBubbler.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"

namespace game {

void EventBubbler::OnEnable() {
    if (engine::Button* own = GetComponent<engine::Button>())
        own->onClick.Add(this, &EventBubbler::OnClicked);
}

void EventBubbler::OnDisable() {
    if (engine::Button* own = GetComponent<engine::Button>())
        own->onClick.Remove(this, &EventBubbler::OnClicked);
}

int EventBubbler::OnPointerClick() {
    const engine::Input* input = engine::Input::Current();
    if (input == nullptr)
        return 0;
    // On the frame of a release the pointer position is used; otherwise the first touch, if there
    // is one.
    const glm::vec2 point = (!input->primaryUp() && input->touchCount() > 0) ? input->GetTouch(0).position
                                                                             : input->pointerPosition();
    // Collected first: a click may change the tree.
    std::vector<engine::Ref<engine::Button>> under;
    for (engine::Canvas* canvas : engine::CanvasesInDrawOrder(engine::Scenes())) {
        const glm::vec2 p = canvas->ScreenToCanvas(point);
        for (engine::Button* b : canvas->gameObject().GetComponentsInChildren<engine::Button>()) {
            // Clicking its own button would call OnClicked again and recurse without end.
            if (&b->gameObject() == &gameObject())
                continue;
            const auto* rect = b->GetComponent<engine::RectTransform>();
            if (rect != nullptr && rect->ScreenRect().Contains(p))
                under.emplace_back(b);
        }
    }
    int taken = 0;
    for (const auto& ref : under) {
        // An earlier click may have destroyed a later button, hence the check through the Ref.
        // Only clicks that report true are counted.
        if (engine::Button* b = ref.Get(); b && b->Click())
            ++taken;
    }
    return taken;
}

}  // namespace game
