#pragma once
// The equipment screens' hub: the screen controller opens and closes the equipment screen through
// it, and the screens, pop-ups and cells reach each other and the shared look tables here.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/equipment/DataRarityEffect.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/equipment/UiPopupEquipment.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiEquipmentSystemBrainConfig : UICanvasConfig {
    engine::SceneRef<UiEquipmentSystem> UiEquipmentSystem_;
    engine::SceneRef<UiMergeEquipment> UiMergeEquipment_;
    engine::SceneRef<UiPopupEquipment> UiPopupEquipment_;
    engine::SceneRef<UICanvas> UiPopupRefund_;
    engine::SceneRef<UICanvas> UiPopupResources_;
    // The rarity looks and the blueprint pictures under assets/.
    std::string dataRarityEffect = "data/equipment/rarity_effect.json";
    std::string dataResources = "data/equipment/resources.json";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiEquipmentSystemBrainConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer,
                                                UiEquipmentSystem_, UiMergeEquipment_, UiPopupEquipment_,
                                                UiPopupRefund_, UiPopupResources_, dataRarityEffect,
                                                dataResources)
};

class UiEquipmentSystemBrain final
    : public SimpleSceneSingleton<UiEquipmentSystemBrain, UICanvasWith<UiEquipmentSystemBrainConfig>> {
public:
    using Config = UiEquipmentSystemBrainConfig;

    // The hub while it is active; null when it is not (see Singleton.h).
    using SimpleSceneSingleton::Instance;

    void Awake() override;
    // The controller's show: the equipment screen with it.
    void Show(bool _isShown, bool isHideMain = false) override;

    // Hiding the equipment screen also hides the merge screen.
    void ShowUiEquipmentSystem(bool value);
    void ShowUiMergeEquipment(bool value);

    // Null when the tables cannot be read (then cells show plain frames).
    const DataRarityEffect* RarityEffect() const { return m_rarityEffect.get(); }
    const DataResources* Resources() const { return m_resources.get(); }

private:
    std::shared_ptr<const DataRarityEffect> m_rarityEffect;
    std::shared_ptr<const DataResources> m_resources;
};

}  // namespace game
