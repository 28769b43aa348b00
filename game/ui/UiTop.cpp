/*
 * Keeps the currency texts, key icons and button groups of the top bar in step with the player's
 * data. Start paints the balances at once and subscribes to PlayerDataManager::actionUITop. From
 * then on UpdateUIHaveAnim rereads the changed balance and passes it to RunCountUp along with an
 * icon pulse, or redraws the keys. tmpCoin and tmpGem hold the numbers on screen, so an
 * interrupted count goes on from there. OnDestroy removes the subscription and the button
 * listeners.
 */
#include "game/ui/UiTop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSubsystem.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {
// With no manager this is false, so the add buttons stay silent.
bool InLobby() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->GameStateController()->CurrentGameState == GameState::LOBBY;
}
void SetActive(const engine::SceneRef<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get())
        b->gameObject().SetActive(active);
}
}  // namespace

// The unit is picked before rounding, so a value just under a limit keeps the smaller unit. 12345
// gives 123.45 tenths, rounded to 123, and prints "12.3K"; 2000000 gives 20 tenths, a multiple of
// 10, and prints without a decimal.
std::string UiTop::FormatNumber(std::int64_t number) {
    auto scaled = [](std::int64_t value, double unit, const char* suffix) {
        // At most one decimal, and none when it is 0.
        const double tenths = std::round(static_cast<double>(value) / unit * 10.0);
        char buffer[48];
        if (std::fmod(tenths, 10.0) == 0.0)
            std::snprintf(buffer, sizeof buffer, "%.0f%s", tenths / 10.0, suffix);
        else
            std::snprintf(buffer, sizeof buffer, "%.1f%s", tenths / 10.0, suffix);
        return std::string(buffer);
    };
    // Negative numbers also end here and print in full, without a suffix.
    if (number < 1000)
        return std::to_string(number);
    if (number < 1000000)
        return scaled(number, 1e3, "K");
    if (number < 1000000000)
        return scaled(number, 1e6, "M");
    return scaled(number, 1e9, "B");
}

void UiTop::Awake() {
    if (btnAddGold)
        btnAddGold->onClick.Add(this, &UiTop::OnAddGold);
    if (btnAddGem)
        btnAddGem->onClick.Add(this, &UiTop::OnAddGem);
    if (btnBackPressed)
        btnBackPressed->onClick.Add(this, &UiTop::OnBackPressed);
    if (btnQuitPressed)
        btnQuitPressed->onClick.Add(this, &UiTop::OnQuitPressed);
}

void UiTop::Start() {
    PlayerDataManager::actionUITop.Add(this, &UiTop::UpdateUIHaveAnim);
    // The shown values must hold the balances before the first change arrives, or the first
    // count-up would run from 0.
    tmpCoin = PlayerDataManager::GetGold();
    tmpGem = PlayerDataManager::GetGem();
    if (txtGold)
        txtGold->SetText(FormatNumber(tmpCoin));
    if (txtGem)
        txtGem->SetText(FormatNumber(tmpGem));
    UpdateLayoutKey(false);
    if (m_ButtonController)
        m_ButtonController->SetActive(true);
    SetActive(btnQuitPressed, false);
    SetActive(btnBackPressed, false);
}

void UiTop::OnDestroy() {
    PlayerDataManager::actionUITop.Remove(this, &UiTop::UpdateUIHaveAnim);
    for (auto* ref : {&btnAddGold, &btnAddGem, &btnBackPressed, &btnQuitPressed}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

// True shows the lobby group, false the back button. The quit button is hidden both ways, which
// undoes ActiveQuitButton.
void UiTop::ActiveButtonFunction(bool value) {
    SetActive(btnQuitPressed, false);
    if (m_ButtonController)
        m_ButtonController->SetActive(value);
    SetActive(btnBackPressed, !value);
}

void UiTop::ActiveQuitButton() {
    if (m_ButtonController)
        m_ButtonController->SetActive(false);
    SetActive(btnBackPressed, false);
    SetActive(btnQuitPressed, true);
}

void UiTop::UpdateUiGoldAndGem(TypeItem _type) {
    UpdateUIHaveAnim(_type);
}

void UiTop::UpdateUIHaveAnim(TypeItem _type) {
    switch (_type) {
        case TypeItem::Coin:
            SetTextCoin(PlayerDataManager::GetGold());
            Pulse(transCoin.Get());
            break;
        case TypeItem::Gem:
            SetTextGem(PlayerDataManager::GetGem());
            Pulse(transGem.Get());
            break;
        case TypeItem::Key:
            UpdateLayoutKey(true);
            break;
    }
}

void UiTop::SetTextCoin(std::int64_t _coin) {
    RunCountUp(tweenCoin, tmpCoin, txtGold.Get(), _coin, true);
}

void UiTop::SetTextGem(std::int64_t _gem) {
    RunCountUp(tweenGem, tmpGem, txtGem.Get(), _gem, false);
}

// Moves the shown number to the new value in a straight line. With 100 shown and 160 as the
// target, t = 0.5 gives 100 + 30 = 130; a change to 200 at that moment restarts from 130, so the
// text does not jump. The counter's fields must be set before Restart, because the setter reads
// them at each step.
void UiTop::RunCountUp(CountUp& counter, std::int64_t& shown, engine::Text* text, std::int64_t value,
                       bool isGold) {
    counter.from = shown;
    counter.to = value;
    counter.progress = 0;
    // The lambdas keep the text and isGold of the first call, so a counter must stay with one text
    // and one currency. They hold the counter and the shown value by reference, so both must
    // outlive the tween; here they are members of this component.
    engine::Ref<engine::Text> textRef = text;
    if (!counter.tween.IsActive()) {
        // Made once and kept: later changes restart it from the value shown.
        counter.tween =
            engine::Tweens()
                .To([&counter] { return counter.progress; },
                    [&counter, &shown, textRef](float t) {
                        counter.progress = t;
                        shown = counter.from + static_cast<std::int64_t>(std::llround(
                                                   static_cast<double>(counter.to - counter.from) * t));
                        if (engine::Text* txt = textRef.Get())
                            txt->SetText(FormatNumber(shown));
                    },
                    1.0f, kCountUpSeconds)
                .SetEase(engine::Ease::Linear)
                .SetAutoKill(false)
                .SetLink(engine::Ref<engine::Object>(&gameObject()))
                .OnComplete([&shown, textRef, isGold] {
                    // The last value comes from the balance itself rather than from the target, so
                    // the text ends on what the player owns at that moment.
                    shown = isGold ? PlayerDataManager::GetGold() : PlayerDataManager::GetGem();
                    if (engine::Text* txt = textRef.Get())
                        txt->SetText(FormatNumber(shown));
                });
        return;
    }
    counter.tween.Restart();
}

void UiTop::Pulse(engine::Transform* icon) {
    if (icon == nullptr)
        return;
    // Two pulses at once would both write the icon's scale. The new sequence aims at fixed scales,
    // 1.4 and then 1.0, so cutting one off midway does not leave the icon enlarged.
    engine::Tweens().KillLinked(engine::Ref<engine::Object>(&icon->gameObject()));
    engine::Sequence s = engine::Tweens().CreateSequence();
    s.Append(engine::DoScale(*icon, glm::vec3(1.4f), 0.1f))
        .Append(engine::DoScale(*icon, glm::vec3(1.0f), 0.05f));
    s.SetLink(engine::Ref<engine::Object>(&icon->gameObject()));
}

void UiTop::UpdateLayoutKey(bool isAni) {
    const int keys = PlayerDataManager::GetKey();
    // Five keys light three icons, and a negative count lights none.
    const int full = std::clamp(keys, 0, 3);
    for (std::size_t i = 0; i < listImgKeys.size(); ++i) {
        if (engine::Image* img = listImgKeys[i].Get())
            img->sprite = static_cast<int>(i) < full ? sprKeyFull : sprKeyEmpty;
    }
    engine::RectTransform* panel = objKey.Get();
    if (!isAni || panel == nullptr)
        return;
    // The callbacks test this reference at each step, since the panel may be gone before the
    // sequence ends.
    engine::Ref<engine::RectTransform> ref = panel;
    auto getY = [ref] { return ref ? ref->anchoredPosition.y : 0.0f; };
    auto setY = [ref](float y) {
        if (ref)
            ref->anchoredPosition.y = y;
    };
    // A slide still running is dropped, and the new one starts from wherever the panel is. The
    // whole move takes 3 seconds: 1 to reach the shown position, 1 held there and 1 back to rest.
    engine::Tweens().KillLinked(engine::Ref<engine::Object>(&panel->gameObject()));
    engine::Sequence s = engine::Tweens().CreateSequence();
    s.Append(engine::Tweens().To(getY, setY, kKeyPanelShownY, 1.0f))
        .AppendInterval(1.0f)
        .Append(engine::Tweens().To(getY, setY, kKeyPanelRestY, 1.0f));
    s.SetLink(engine::Ref<engine::Object>(&panel->gameObject()));
}

void UiTop::OnAddGold() {
    if (InLobby())
        OnClickBtnAddGoldEvent.Emit(true, false);
}

void UiTop::OnAddGem() {
    if (InLobby())
        OnClickBtnAddGemEvent.Emit(false, true);
}

void UiTop::OnBackPressed() {
    UICanvas::OnBackPressed();
}

void UiTop::OnQuitPressed() {
    UiSound::Click();
    if (UiController* ui = UiController::Instance())
        ui->OpenUiMainLobby();
    if (GameManager* gm = GameManager::Instance())
        gm->LoadLevel();
}

}  // namespace game
