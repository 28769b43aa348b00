/*
 * Connects the settings buttons while the screen is enabled and shows the stored switches on their
 * labels. Each toggle reads the stored value, inverts it, writes it back and updates label and
 * button tint; music and sound are also passed to the SoundManager. The rate button builds a store
 * link and hands it to the platform's opener.
 */
#include "game/ui/UISetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/data/PlayerDataManager.h"
#include "game/sound/SoundManager.h"
#include "game/sound/VibrationManager.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {
const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}
// Accepts null because the labels are optional scene references.
void SetText(engine::Text* text, bool on) {
    if (text != nullptr)
        text->SetText(OnOff(on));
}
}  // namespace

std::string UISetting::StoreLink() {
    const engine::Platform* platform = engine::Platform::Current();
    // The market scheme is the one Android store apps handle. The parentheses matter: without them
    // the conditional would test the joined string instead of the platform pointer.
    return "market://details?id=" + (platform ? platform->appInfo().identifier : std::string("unknown"));
}

void UISetting::OnEnable() {
    if (btnMusic)
        btnMusic->onClick.Add(this, &UISetting::ToggleMusic);
    if (btnSound)
        btnSound->onClick.Add(this, &UISetting::ToggleSound);
    if (btnVibrate)
        btnVibrate->onClick.Add(this, &UISetting::ToggleVibrate);
    if (btnRateUs)
        btnRateUs->onClick.Add(this, &UISetting::Rate);
    if (btnClose)
        btnClose->onClick.Add(this, &UISetting::OnClosePressed);
    RestoreSettings();
}

void UISetting::OnDisable() {
    // The loop walks pointers to the references, so a button that no longer resolves is skipped
    // and the others are still released.
    for (auto* ref : {&btnMusic, &btnSound, &btnVibrate, &btnRateUs, &btnClose}) {
        if (engine::Button* button = ref->Get())
            button->onClick.RemoveAll(this);
    }
}

// Run on each enable, so a label picks up settings changed while the screen was away.
void UISetting::RestoreSettings() {
    SetText(txtMusic.Get(), PlayerDataManager::GetMusicSetting());
    SetText(txtSound.Get(), PlayerDataManager::GetSoundSetting());
    SetText(txtVibrate.Get(), PlayerDataManager::GetVibrateSetting());
}

void UISetting::Tint(engine::Button* button, bool on) {
    if (button == nullptr)
        return;
    // A button without an Image on its own object is left as it is; child images are not searched.
    if (auto* image = button->gameObject().GetComponent<engine::Image>())
        image->color = on ? kOnTint : kOffTint;
}

void UISetting::ToggleMusic() {
    // The stored setting is the only source of the current state, so the toggle cannot drift from
    // what is saved.
    const bool on = !PlayerDataManager::GetMusicSetting();
    SetText(txtMusic.Get(), on);
    PlayerDataManager::SetMusicSetting(on);
    UiSound::Click();
    if (SoundManager* sound = SoundManager::Instance())
        sound->SettingMusic(on);
    Tint(btnMusic.Get(), on);
}

void UISetting::ToggleSound() {
    const bool on = !PlayerDataManager::GetSoundSetting();
    SetText(txtSound.Get(), on);
    PlayerDataManager::SetSoundSetting(on);
    // The click is requested after the new setting is stored but before the SoundManager is told
    // of it.
    UiSound::Click();
    if (SoundManager* sound = SoundManager::Instance())
        sound->SettingFxSound(on);
    Tint(btnSound.Get(), on);
}

void UISetting::ToggleVibrate() {
    const bool on = !PlayerDataManager::GetVibrateSetting();
    SetText(txtVibrate.Get(), on);
    // Stored before the vibration request below, so a reader of the setting there sees the new
    // value.
    PlayerDataManager::SetVibrateSetting(on);
    Tint(btnVibrate.Get(), on);
    // Felt only when vibration has just been switched on.
    if (VibrationManager* vibration = VibrationManager::instance())
        vibration->VibratePop();
}

void UISetting::Rate() {
    engine::Platform* platform = engine::Platform::Current();
    if (platform == nullptr)
        return;
    // A failed opening is only logged; the player stays on the settings screen.
    if (!platform->urlOpener().Open(StoreLink()))
        engine::log::Warning("{}: the store page could not be opened", gameObject().Name());
}

void UISetting::OnClosePressed() {
    UICanvas::OnClosePressed();
    UiSound::Click();
}

void UISetting::OnBackPressed() {
    UICanvas::OnBackPressed();
    UiSound::Click();
}

}  // namespace game
