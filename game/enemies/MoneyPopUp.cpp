#include "game/enemies/MoneyPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

engine::Text* LabelOf(engine::GameObject& object) {
    if (auto* own = object.GetComponent<engine::Text>())
        return own;
    // Only the first child is tried, and it may have no Text either, so callers must check for
    // null.
    if (object.transform().childCount() > 0)
        return object.transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    return nullptr;
}

// Shown returns a reference, so the text for a missing label needs an object that outlives the
// call.
const std::string kNothing;

}  // namespace

void MoneyPopUp::SetUp(const std::string& text, int /*index*/) {
    if (engine::Text* label = LabelOf(gameObject()))
        label->SetText(text);
}

const std::string& MoneyPopUp::Shown() const {
    engine::Text* label = LabelOf(gameObject());
    return label != nullptr ? label->text : kNothing;
}

}  // namespace game
