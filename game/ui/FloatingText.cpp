/*
 * Finds a floating text's label on the object itself, then on its first child but no deeper; the
 * result is null when neither has one.
 */
#include "game/ui/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace game {

engine::Text* ShownText(engine::GameObject& object) {
    if (auto* text = object.GetComponent<engine::Text>())
        return text;
    if (object.transform().childCount() > 0)
        return object.transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    return nullptr;
}

}  // namespace game
