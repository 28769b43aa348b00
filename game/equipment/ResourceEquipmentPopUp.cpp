/*
 * Fills the label's picture, colour and text. The text component is looked up by whichever comes
 * first, Awake or SetUp, and kept in m_Text; Start then applies the configured sprite and colour.
 * A missing child or component leaves a warning and a label without text, not a failure.
 */
#include "game/equipment/ResourceEquipmentPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
// Shown returns a reference, so its fallback needs an object that outlives the call.
const std::string kNothing;
}  // namespace

void ResourceEquipmentPopUp::Awake() {
    if (!m_Text)
        TakeText();
}

void ResourceEquipmentPopUp::TakeText() {
    if (transform().childCount() == 0) {
        engine::log::Warning("ResourceEquipmentPopUp on '{}': no child to show the count in",
                             gameObject().Name());
        return;
    }
    engine::GameObject& child = transform().GetChild(0)->gameObject();
    engine::log::DebugText(child.Name());
    m_Text = child.GetComponent<engine::Text>();
    if (!m_Text)
        engine::log::Warning("ResourceEquipmentPopUp on '{}': its first child '{}' has no text",
                             gameObject().Name(), child.Name());
}

void ResourceEquipmentPopUp::Start() {
    if (engine::Image* image = m_Image.Get())
        image->sprite = m_Icons;
    if (engine::Text* text = m_Text.Get())
        text->color = m_Color;
}

void ResourceEquipmentPopUp::SetUp(const std::string& text, int /*index*/) {
    // A pooled copy is set up before its first activation, before it wakes.
    if (!m_Text)
        TakeText();
    if (engine::Text* label = m_Text.Get())
        label->SetText(text);
}

const std::string& ResourceEquipmentPopUp::Shown() const {
    // The returned reference is the label's own string: a later SetUp changes what it reads, so
    // copy it to keep the old text.
    const engine::Text* label = m_Text.Get();
    return label != nullptr ? label->text : kNothing;
}

}  // namespace game
