/*
 * Runs the lucky-wheel screen: free spins on a timer, video spins with a daily count, the turning
 * wheel and the payment. Both kinds of spin meet in StartRotateWheel, which draws the slot first
 * and then animates towards it; when the tween ends, OnCompleteRotate pays, refreshes the screen
 * through Init and starts a queued spin if there is one. m_spinning keeps the buttons locked
 * meanwhile. Spin rights and their times are held by PlayerDataManager, while the countdown shown
 * is a local copy that Update lowers.
 */
#include "game/ui/LuckyWheel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/DataAssets.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {

// How an unusable spin button looks: the whole button faded.
constexpr float kUnusableAlpha = 0.45f;

Profile* CurrentProfile() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetProfile() : nullptr;
}
void AddGold(int amount) {
    if (Profile* profile = CurrentProfile())
        profile->AddGold(amount, LuckyWheel::kReason);
    else
        Profile().AddGold(amount, LuckyWheel::kReason);
}
void AddGem(int amount) {
    if (Profile* profile = CurrentProfile())
        profile->AddGem(amount, LuckyWheel::kReason);
    else
        Profile().AddGem(amount, LuckyWheel::kReason);
}

// The fade needs a CanvasGroup on the button's object; without one only the interactable state
// changes.
void SetUsable(const engine::SceneRef<engine::Button>& ref, bool usable) {
    engine::Button* button = ref.Get();
    if (button == nullptr)
        return;
    button->SetInteractable(usable);
    if (auto* group = button->gameObject().GetComponent<engine::CanvasGroup>())
        group->alpha = usable ? 1.0f : kUnusableAlpha;
}

std::string ClockText(float seconds) {
    // Rounds to whole seconds and never goes below zero: 125.4 becomes 125, shown as 2 minutes and
    // 5 seconds.
    const int whole = std::max(0, static_cast<int>(std::lround(seconds)));
    return Helper::FormatTime(whole / 60, whole % 60, true);
}

}  // namespace

const DataLuckyWheel* LuckyWheel::Data() const {
    if (m_dataRead)
        return m_data.get();
    // Set before the read, so a failure is logged once and not retried: the data store has to
    // exist by the first call, which Awake makes.
    m_dataRead = true;
    PlayerDataManager* store = PlayerDataManager::Instance();
    if (store == nullptr || store->DataLuckyWheel.empty()) {
        engine::log::Error("{}: the data store names no lucky-wheel data; the wheel has no slots",
                           gameObject().Name());
        return nullptr;
    }
    m_data = LoadDataAsset<DataLuckyWheel>(store->DataLuckyWheel, "LuckyWheel");
    if (m_data && m_data->ListDataRewrds.size() != listItemRewards.size())
        engine::log::Warning("{}: {} slot views for {} slots; the extra ones stay as they are",
                             gameObject().Name(), listItemRewards.size(), m_data->ListDataRewrds.size());
    return m_data.get();
}

void LuckyWheel::Awake() {
    Data();
    if (btnFreeSpin)
        btnFreeSpin->onClick.Add(this, &LuckyWheel::OnClickBtnFreeSpin);
    if (btnVideoSpin)
        btnVideoSpin->onClick.Add(this, &LuckyWheel::OnClickBtnVideoSpin);
    // Lays the slot views out at rest, before any spin has run.
    SetAngle(0.0f);
}

void LuckyWheel::OnDisable() {
    // Covers the screen being disabled without a Show(false).
    RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
}

void LuckyWheel::OnDestroy() {
    // Takes this object's handlers off the buttons, which would otherwise go on calling a
    // destroyed screen.
    for (auto* ref : {&btnFreeSpin, &btnVideoSpin}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
    m_spin.Kill();
}

void LuckyWheel::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Goes by isShow after the base call, not by the argument. The video placement stays bound
    // only while the screen is shown.
    if (isShow) {
        Init();
        RewardedVideoGate::Current().Bind(kVideoPlacement, this, [this] { OnVideoSpinRewarded(); });
    } else {
        RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
    }
}

// Runs at each showing and again after each completed spin, so it must stay repeatable and must
// not disturb a spin under way.
void LuckyWheel::Init() {
    isCoutdown = false;
    Data();
    if (m_data) {
        // The views and the slots may differ in number; only the pairs both lists have are filled.
        const std::size_t n = std::min(listItemRewards.size(), m_data->ListDataRewrds.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (RewardLuckyWheel* view = listItemRewards[i].Get())
                view->Init(m_data->ListDataRewrds[i], *m_data);
        }
    }
    const bool free = PlayerDataManager::GetFreeSpin();
    SetFreeSpinUsable(free && !m_spinning);
    ShowClock(!free);
    if (!free)
        SetupTimeWaitFreeSpin();

    // On a new day the count is refilled and the time stamped together, so reopening the screen
    // the same day does not refill it again.
    if (Helper::CheckNewDay(PlayerDataManager::GetTimeLoginSpinVideo())) {
        PlayerDataManager::SetNumberWatchDailyVideo(m_data ? m_data->NumberSpinDaily : 0);
        PlayerDataManager::SetTimeLoginSpinVideo(Helper::CurrentTimeText());
    }
    // Comes after the refill, so the label and the button reflect the new count.
    SetLayoutBtnVideoSpin();
}

float LuckyWheel::RemainingFreeSpinSeconds() {
    const std::string stored = PlayerDataManager::GetTimeLoginSpinFreeWheel();
    const std::optional<engine::LocalDateTime> last = Helper::ParseTimeText(stored);
    if (!last) {
        engine::log::Warning(
            "LuckyWheel: the time of the last free spin \"{}\" is not a time; the wait is over", stored);
        return 0.0f;
    }
    // Measured on the clock, not by counting frames, so time spent with the game closed shortens
    // the wait too.
    const auto elapsed =
        std::chrono::duration<double>(engine::GameTime().Now() - engine::FromLocal(*last)).count();
    // Set back, the clock would ask for more than one full wait.
    return static_cast<float>(std::clamp(static_cast<double>(kFreeSpinSeconds) - elapsed, 0.0,
                                         static_cast<double>(kFreeSpinSeconds)));
}

void LuckyWheel::SetupTimeWaitFreeSpin() {
    if (PlayerDataManager::GetFreeSpin())
        return;
    // Whole seconds, because Update takes off one at a time. A remainder of 0.7 becomes 0, and the
    // next tick of Update then opens the button.
    totalTimeReset = std::floor(RemainingFreeSpinSeconds());
    time_ = 0.0f;
    if (totalTimeReset > 0.0f)
        isCoutdown = true;
    if (txtClockFreeSpin)
        txtClockFreeSpin->SetText(ClockText(totalTimeReset));
}

void LuckyWheel::SetLayoutBtnVideoSpin() {
    const int left =
        PlayerDataManager::Instance() ? PlayerDataManager::Instance()->GetNumberWatchDailyVideo() : 0;
    if (txtNumberDaily)
        txtNumberDaily->SetText(std::to_string(std::max(0, left)));
    // Both conditions matter: Init may run while the wheel turns, and the button must then stay
    // locked even with spins left.
    SetUsable(btnVideoSpin, left > 0 && !m_spinning);
}

void LuckyWheel::Update() {
    // Real seconds: the wait is the same whatever the game's time scale.
    time_ += engine::GameTime().unscaledDeltaTime();
    if (time_ < 1.0f)
        return;
    // The remainder carries over, so the clock keeps pace with the frames.
    time_ = std::fmod(time_, 1.0f);
    // With a free spin in hand there is no wait to count down.
    if (PlayerDataManager::GetFreeSpin())
        return;
    totalTimeReset -= 1.0f;
    // Once the wait is over, later ticks land here again for as long as the stored flag stays
    // false. A wait that ends during a spin therefore still opens the button afterwards.
    if (totalTimeReset <= 0.0f) {
        totalTimeReset = 0.0f;
        isCoutdown = false;
        if (!m_spinning)
            SetFreeSpinUsable(true);
    }
    if (txtClockFreeSpin)
        txtClockFreeSpin->SetText(ClockText(totalTimeReset));
}

void LuckyWheel::OnClickBtnFreeSpin() {
    if (m_spinning || !btnFreeSpin || !btnFreeSpin->IsInteractable())
        return;
    UiSound::Click();
    // The spin is marked as used and its time saved before the wheel turns, so leaving the game
    // during the animation does not give it back.
    PlayerDataManager::SetFreeSpin(false);
    PlayerDataManager::SetTimeLoginSpinFreeWheel(Helper::CurrentTimeText());
    StartRotateWheel();
    // The wait runs from the click, matching the time just saved, not from the moment the wheel
    // stops.
    totalTimeReset = kFreeSpinSeconds;
    time_ = 0.0f;
    isCoutdown = true;
    ShowClock(true);
    if (txtClockFreeSpin)
        txtClockFreeSpin->SetText(ClockText(totalTimeReset));
}

void LuckyWheel::OnClickBtnVideoSpin() {
    if (m_spinning || !btnVideoSpin || !btnVideoSpin->IsInteractable())
        return;
    UiSound::Click();
    // Nothing is spent or started here; both happen in OnVideoSpinRewarded, once the video has
    // earned its reward.
    OpenAD::Instance().ADVideo(kVideoPlacement, [this] { OnVideoSpinRewarded(); });
}

void LuckyWheel::OnVideoSpinRewarded() {
    PlayerDataManager* store = PlayerDataManager::Instance();
    // Read afresh, since the count may have changed between the click and the reward.
    const int left = store ? store->GetNumberWatchDailyVideo() : 0;
    if (left <= 0) {
        engine::log::Warning("{}: a video spin arrived with none left today; no spin", gameObject().Name());
        return;
    }
    // Taken off before the spin starts or is queued, so a queued spin is already accounted for and
    // must not be deducted again later.
    PlayerDataManager::SetNumberWatchDailyVideo(left - 1);
    if (m_spinning) {
        ++m_queuedVideoSpins;
        return;
    }
    StartRotateWheel();
}

void LuckyWheel::StartRotateWheel() {
    // Checked before m_spinning is set: with no tween to end the spin, the flag would stay true
    // and keep both buttons locked.
    if (!m_data || m_data->ListDataRewrds.empty()) {
        engine::log::Error("{}: the wheel has no slots; no spin", gameObject().Name());
        return;
    }
    UiSound::Spin();
    m_spinning = true;
    SetFreeSpinUsable(false);
    SetUsable(btnVideoSpin, false);
    // The result is fixed here; the animation only shows it, and OnCompleteRotate pays this very
    // slot.
    slotWheel = m_data->GetIdLuckyWheel();
    // At 45 degrees a slot, slot 3 gives 135 less the extra turns. SetAngle places slot 3 at the
    // wheel's angle minus 135, so it stops under the pointer as long as the extra turns are a
    // multiple of 360.
    angleTarget = kDegreesPerSlot * static_cast<float>(slotWheel) - kSpinTurnsDegrees;
    // From the resting angle, so every spin makes its full turns before it stops on the slot.
    SetAngle(std::fmod(std::fmod(m_angle, 360.0f) + 360.0f, 360.0f));
    // The tween's callbacks hold a Ref instead of `this`, so they do nothing once the screen is
    // destroyed.
    engine::Ref<LuckyWheel> self = this;
    m_spin.Kill();
    m_spin = engine::Tweens()
                 .To([self] { return self ? self->m_angle : 0.0f; },
                     [self](float degrees) {
                         if (self)
                             self->SetAngle(degrees);
                     },
                     angleTarget, kSpinSeconds)
                 .SetEase(engine::Ease::InOutCubic)
                 .SetLink(engine::Ref<engine::Object>(&gameObject()))
                 .OnComplete([self] {
                     if (self)
                         self->OnCompleteRotate();
                 });
    // Free spins are counted too, since both kinds come through here.
    PlayerDataManager::SetNumberWatchVideoSpin(PlayerDataManager::GetNumberWatchVideoSpin() + 1);
}

void LuckyWheel::SetAngle(float degrees) {
    m_angle = degrees;
    if (engine::RectTransform* face = wheel.Get())
        face->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    // Slot i sits 45 x i degrees clockwise of the pointer (straight up) at rest.
    for (std::size_t i = 0; i < listItemRewards.size(); ++i) {
        RewardLuckyWheel* view = listItemRewards[i].Get();
        auto* rect = view ? view->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr)
            continue;
        // Positive angles run counter-clockwise from straight up. At rest slot 2 has a = -90
        // degrees, which gives (1, 0) times the radius: directly right of the centre.
        const float a = glm::radians(degrees - kDegreesPerSlot * static_cast<float>(i));
        rect->anchoredPosition = slotRadius * glm::vec2(-std::sin(a), std::cos(a));
    }
}

void LuckyWheel::OnCompleteRotate() {
    // Cleared first, because Init below reads it when deciding whether the buttons may be used.
    m_spinning = false;
    if (m_data && slotWheel >= 0 && slotWheel < static_cast<int>(m_data->ListDataRewrds.size()))
        Pay(m_data->ListDataRewrds[static_cast<std::size_t>(slotWheel)]);
    // Follows the payment and redraws slots, buttons and clock from the stored state.
    Init();
    // Starts one queued spin per stop; any others wait for the next completion, so each result is
    // paid before the wheel turns again.
    if (m_queuedVideoSpins > 0) {
        --m_queuedVideoSpins;
        StartRotateWheel();
    }
}

void LuckyWheel::Pay(const DataRewardLuckyWheel& prize) {
    switch (static_cast<TypeGift>(prize.Type_)) {
        case TypeGift::GOLD:
            AddGold(prize.Amount);
            UiSound::Reward();
            return;
        case TypeGift::GEM:
            AddGem(prize.Amount);
            UiSound::Reward();
            return;
        case TypeGift::HAT:
        case TypeGift::SKIN:
        case TypeGift::PET:
            // Cosmetic prizes go on below, where ownership decides between the item and gold.
            break;
        default:
            engine::log::Warning("{}: slot {} has prize kind {}, which pays nothing", gameObject().Name(),
                                 slotWheel, prize.Type_);
            return;
    }
    const TypeEquipment kind = prize.CosmeticKind();
    // An item already owned is replaced by its gold amount, and no pop-up opens.
    if (PlayerDataManager::GetUnlockSkin(kind, prize.IdType)) {
        AddGold(prize.NumberCoinReplace);
        UiSound::Reward();
        return;
    }
    RewardEndGame reward;
    reward.Type_ = static_cast<int>(kind);
    reward.Id = prize.IdType;
    reward.NumberCoinReplace = prize.NumberCoinReplace;
    reward.Icon = prize.Icon;
    // Opened before the unlock below: once the item counts as owned, PictureOf would answer with
    // the gold icon instead of the item's picture.
    if (UiController* ui = UiController::Instance())
        ui->OpenPopupReward(reward, TypeDialogReward::LUCKY_WHEEL);
    else
        engine::log::Warning("{}: no screen controller to show the won item; it is unlocked all the same",
                             gameObject().Name());
    if (PlayerDataManager* store = PlayerDataManager::Instance())
        store->SetUnlockSkin(kind, prize.IdType);
    else
        engine::log::Error("{}: no data store to unlock kind {} id {}", gameObject().Name(), reward.Type_,
                           reward.Id);
}

// Works one way on the clock: a usable button hides it, but an unusable one leaves it alone, since
// a video spin also locks the button while no wait may be running. Callers that start a wait show
// the clock themselves.
void LuckyWheel::SetFreeSpinUsable(bool usable) {
    SetUsable(btnFreeSpin, usable);
    if (usable)
        ShowClock(false);
}

void LuckyWheel::ShowClock(bool shown) {
    if (engine::Text* clock = txtClockFreeSpin.Get())
        clock->gameObject().SetActive(shown);
}

}  // namespace game
