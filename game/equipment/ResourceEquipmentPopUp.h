#pragma once
// The floating blueprint label shown over the soldier when he collects a blueprint: the count in
// its first child's text, coloured m_Color, beside the m_Icons sprite.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/ItemInfoPopUp.h"

namespace game {

struct ResourceEquipmentPopUpConfig {
    engine::SceneRef<engine::Image> m_Image;
    glm::vec4 m_Color{1.0f};  // RGBA 0..1 of the text
    std::string m_Icons;      // sprite key shown in m_Image
    float addHeigh = 1.5f;    // metres risen
    float duration = 0.8f;    // seconds of the rise
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ResourceEquipmentPopUpConfig, m_Image, m_Color, m_Icons,
                                                addHeigh, duration)
};

class ResourceEquipmentPopUp : public ItemInfoPopUp, public ResourceEquipmentPopUpConfig {
public:
    using Config = ResourceEquipmentPopUpConfig;

    // The text of the first child, found when the label is created.
    engine::Ref<engine::Text> m_Text;

    void Awake() override;
    void Start() override;

    // Shows `text` (the collected quantity); the label has a single icon, so `index` is not used.
    void SetUp(const std::string& text, int index) override;
    const std::string& Shown() const;

protected:
    float RiseHeight() const override { return addHeigh; }
    float RiseDuration() const override { return duration; }

private:
    void TakeText();
};

}  // namespace game
