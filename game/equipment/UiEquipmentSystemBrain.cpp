/*
 * Loads the shared look tables on waking and passes show and hide on to the equipment screens.
 * Opening reaches the equipment screen alone, while closing also takes down the merge screen and
 * the equipment pop-up, so neither stays up over the lobby.
 */
#include "game/equipment/UiEquipmentSystemBrain.h"

#include "game/core/DataAssets.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiPopupEquipment.h"

namespace game {

void UiEquipmentSystemBrain::Awake() {
    m_rarityEffect = LoadDataAsset<DataRarityEffect>(dataRarityEffect, "UiEquipmentSystemBrain");
    m_resources = LoadDataAsset<DataResources>(dataResources, "UiEquipmentSystemBrain");
}

void UiEquipmentSystemBrain::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    ShowUiEquipmentSystem(_isShown);
}

void UiEquipmentSystemBrain::ShowUiEquipmentSystem(bool value) {
    if (UiEquipmentSystem* screen = UiEquipmentSystem_.Get())
        screen->Show(value);
    if (!value) {
        ShowUiMergeEquipment(false);
        // The pop-up gets Show(false) only while it is showing; the merge screen gets it
        // regardless.
        if (UiPopupEquipment* popup = UiPopupEquipment_.Get(); popup && popup->IsShow())
            popup->Show(false);
    }
}

void UiEquipmentSystemBrain::ShowUiMergeEquipment(bool value) {
    if (UiMergeEquipment* merge = UiMergeEquipment_.Get())
        merge->Show(value);
}

}  // namespace game
