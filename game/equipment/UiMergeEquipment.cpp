/*
 * Opens and closes the merge screen as one unit: the canvas, its top background and the separate
 * bottom bar change together. Showing refills the top and bottom managers through Init. The close
 * button emits OnClose_, whose handler runs Close, and Close then asks the equipment screen to
 * refresh.
 */
#include "game/equipment/UiMergeEquipment.h"

#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/ui/UiSound.h"

namespace game {

void UiMergeEquipment::Awake() {
    OnClose_.Add(this, &UiMergeEquipment::Close);
    if (btnClose)
        btnClose->onClick.Add(this, &UiMergeEquipment::OnClickBtnClose);
}

void UiMergeEquipment::OnDestroy() {
    OnClose_.RemoveAll(this);
    if (engine::Button* b = btnClose.Get())
        b->onClick.RemoveAll(this);
}

void UiMergeEquipment::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    ToggleImgBackground(isShow);
    if (UiMergeBottomBar* bar = mergeBottomBar.Get())
        bar->Show(isShow);
    // isShow is read after the base call, so the managers are refilled on opening and left alone
    // on hiding.
    if (isShow)
        Init();
}

void UiMergeEquipment::Init() {
    if (MergeTopManager* top = topManager.Get())
        top->Init();
    if (MergeBotManager* bot = botManager.Get())
        bot->Init();
}

void UiMergeEquipment::Close() {
    UICanvas::Show(false);
    ToggleImgBackground(false);
    if (UiMergeBottomBar* bar = mergeBottomBar.Get())
        bar->Show(false);
    // Without a brain or an equipment screen, closing simply ends without the refresh.
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    if (UiEquipmentSystem* screen = brain ? brain->UiEquipmentSystem_.Get() : nullptr)
        screen->OnRefresh.Emit();
}

void UiMergeEquipment::OnClickBtnClose() {
    UiSound::Click();
    OnClose_.Emit();
}

void UiMergeEquipment::ToggleImgBackground(bool flag) {
    if (engine::GameObject* background = imgTopBackground.Get())
        background->SetActive(flag);
}

}  // namespace game
