/*
 * Runs the timed parts of the lose screen and its two ways out, retry and revive. Show(true)
 * resets both tweens and the revive flag, then starts the countdown, the retry fade and the revive
 * fill side by side, fills the loot and binds the video reward. A reward passes through OnReward
 * to a short delayed routine that asks the game manager to revive, while retry goes back and
 * reloads the level.
 */
#include "game/ui/UiLose.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSubsystem.h"
#include "game/core/GameManager.h"
#include "game/services/NimbraAdManager.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

void UiLose::Awake() {
    if (btnRetry)
        btnRetry->onClick.Add(this, &UiLose::OnClickBtnRetry);
    if (btnRevive)
        btnRevive->onClick.Add(this, &UiLose::OnClickBtnRevive);
}

void UiLose::OnEnable() {
    if (txtCountDown)
        txtCountDown->gameObject().SetActive(true);
}

// Mirrors the unbinding in Show, so the gate drops this screen's reward callback also when the
// object is disabled without a Show(false) call.
void UiLose::OnDisable() {
    RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
    m_reviving = false;
}

void UiLose::OnDestroy() {
    for (auto* ref : {&btnRetry, &btnRevive}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiLose::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    if (!isShow) {
        RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
        return;
    }
    // Ends tweens left from an earlier showing; otherwise an old fade could enable retry early, or
    // an old fill could compete with the new one.
    tween.Kill();
    m_retryFade.Kill();
    m_reviving = false;
    if (btnRetry)
        btnRetry->SetInteractable(false);
    if (engine::Text* label = txtRetry.Get()) {
        label->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        engine::Ref<engine::Text> ref = label;
        engine::Ref<engine::Button> retry = btnRetry.Get();
        // Fades the label's alpha from 0 to 0.8 and enables the button on completion, so retry
        // opens at 3.0 + 0.5 = 3.5 s. The lambdas test their refs because a target may be gone by
        // the time they run.
        m_retryFade = engine::Tweens()
                          .To([ref] { return ref ? ref->color.a : 0.0f; },
                              [ref](float a) {
                                  if (ref)
                                      ref->color.a = a;
                              },
                              0.8f, kRetryFade)
                          .SetDelay(kRetryDelay)
                          .SetLink(engine::Ref<engine::Object>(&gameObject()))
                          .OnComplete([retry] {
                              if (retry)
                                  retry->SetInteractable(true);
                          });
    }
    StartRoutine(CountDown());
    if (btnRevive)
        btnRevive->gameObject().SetActive(true);
    if (engine::Image* fill = imgSkipLevelBg.Get()) {
        fill->SetFillAmount(0.0f);
        engine::Ref<engine::Image> ref = fill;
        // Linear easing makes the fill equal the elapsed share of the window, 0.5 after 5 s.
        // OnClickBtnRevive reads this same value to decide whether the offer still stands.
        tween = engine::Tweens()
                    .To([ref] { return ref ? ref->fillAmount : 1.0f; },
                        [ref](float f) {
                            if (ref)
                                ref->SetFillAmount(f);
                        },
                        1.0f, kReviveWindow)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(engine::Ref<engine::Object>(&gameObject()));
    }
    if (UiLootEndgame* loot = lootEndgame.Get()) {
        loot->Show(true);
        UiController* ui = UiController::Instance();
        loot->Init(ui ? ui->Top() : nullptr, false);
    }
    RewardedVideoGate::Current().Bind(kVideoPlacement, this, [this] { OnReward(); });
}

// Shows 3, 2 and 1 for a second each, then hides the label after about 3 s, just as the retry fade
// begins. OnEnable switches the label back on.
engine::Routine UiLose::CountDown() {
    for (int n = 3; n > 0; --n) {
        if (txtCountDown)
            txtCountDown->SetText(std::to_string(n));
        co_await engine::Wait(1.0);
    }
    if (txtCountDown)
        txtCountDown->gameObject().SetActive(false);
}

void UiLose::OnClickBtnRevive() {
    // The window has run out once the fill is full; the button stays but does nothing.
    if (imgSkipLevelBg && imgSkipLevelBg->fillAmount >= 1.0f)
        return;
    OpenAD::Instance().ADVideo(kVideoPlacement, [this] { OnReward(); });
    UiSound::Click();
}

// Reached from both the gate binding and the ADVideo callback. The flag lets the first reward of a
// showing through and drops a second one, so a single video can't start two revives.
void UiLose::OnReward() {
    if (!isShow || m_reviving)
        return;
    m_reviving = true;
    StartRoutine(ReviveAfterDelay());
}

engine::Routine UiLose::ReviveAfterDelay() {
    co_await engine::Wait(kReviveDelay);
    OnRevivePressed();
    if (GameManager* gm = GameManager::Instance())
        gm->Revive();
}

void UiLose::OnClickBtnRetry() {
    OnBackPressed();
    NimbraAdManager::ShowInterstitial("inter_end_game_lose");
    if (GameManager* gm = GameManager::Instance())
        gm->LoadLevel();
    OpenAD::Instance().YSAD("HomePage");
    UiSound::Click();
}

}  // namespace game
