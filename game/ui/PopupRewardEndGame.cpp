/*
 * Presents one reward in a pop-up and settles it. Init stores the reward, picks picture and
 * buttons and hides the reward group; Show then scales the panel in, and the end of that tween
 * reveals the group. Call Init before Show: without a panel the group is revealed at once, and a
 * later Init would hide it again. A watched video pays the reward and moves progress on, while
 * closing pays nothing and may give the reward up.
 */
#include "game/ui/PopupRewardEndGame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/SpriteTable.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/services/NimbraAdManager.h"
#include "game/services/RemoteSettings.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {

// Uses the game manager's profile when there is one; otherwise the gold goes through a temporary
// Profile.
void AddGold(int amount, std::string_view reason) {
    if (GameManager* gm = GameManager::Instance(); gm && gm->GetProfile())
        gm->GetProfile()->AddGold(amount, reason);
    else
        Profile().AddGold(amount, reason);
}

void SetActive(const engine::SceneRef<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get())
        b->gameObject().SetActive(active);
}

}  // namespace

void PopupRewardEndGame::Awake() {
    m_data = LoadDataRewardEndGame(dataRewards, gameObject().Name());
    if (btnVideo)
        btnVideo->onClick.Add(this, &PopupRewardEndGame::OnClickBtnVideo);
    if (btnClose)
        btnClose->onClick.Add(this, &PopupRewardEndGame::OnClickBtnClose);
    // Claim shares the close handler: for a reward that is not END_GAME it pays nothing here and
    // leaves the progress alone.
    if (btnClaim)
        btnClaim->onClick.Add(this, &PopupRewardEndGame::OnClickBtnClose);
}

void PopupRewardEndGame::OnDestroy() {
    for (auto* ref : {&btnVideo, &btnClose, &btnClaim}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void PopupRewardEndGame::Show(bool _isShown, bool isHideMain) {
    // Taken before the base call so the two states can be compared: showing a pop-up that is
    // already up does not replay the animation.
    const bool wasShown = isShow;
    UICanvas::Show(_isShown, isHideMain);
    if (isShow && !wasShown) {
        PlayAppear();
    } else if (!isShow) {
        // A decoration or a sound after the pop-up has gone would be out of place.
        m_appear.Kill();
    }
}

void PopupRewardEndGame::PlayAppear() {
    m_appear.Kill();
    engine::RectTransform* rect = panel.Get();
    // With no panel to animate, the reward still has to appear, so the tween's final step runs
    // directly.
    if (rect == nullptr) {
        ActiveReward();
        return;
    }
    rect->transform().SetLocalScale(glm::vec3(kAppearFromScale));
    m_appear = engine::DoScale(rect->transform(), glm::vec3(1.0f), kAppearSeconds)
                   .SetEase(engine::Ease::OutBack)
                   .SetLink(engine::Ref<engine::Object>(&gameObject()))
                   .OnComplete([this] { ActiveReward(); });
}

void PopupRewardEndGame::Init(const RewardEndGame& shown, TypeDialogReward type) {
    reward = shown;
    m_type = type;
    if (objParentRewards)
        objParentRewards->SetActive(false);
    engine::Text* coinText = txtCoinReplace.Get();
    if (coinText)
        coinText->gameObject().SetActive(false);

    // An owned item is announced by its gold value: a NumberCoinReplace of 200 reads "+200". That
    // text survives only for END_GAME, as the last lines of this method hide it for other types.
    const bool owned = IsOwned(reward);
    if (owned && coinText) {
        coinText->SetText("+" + std::to_string(reward.NumberCoinReplace));
        coinText->gameObject().SetActive(true);
    }
    if (engine::Image* icon = imgIcon.Get()) {
        const std::string picture = PictureOf(reward, m_data.get());
        if (picture.empty()) {
            engine::log::Warning("{}: no picture for reward kind {} id {}; the icon is kept",
                                 gameObject().Name(), reward.Type_, reward.Id);
        } else {
            icon->sprite = picture;
        }
        // Pictures without a size of their own keep the frame the layout gives them.
        if (engine::SpriteTable::Instance().Find(icon->sprite))
            icon->SetNativeSize();
    }

    const bool fromEndGame = type == TypeDialogReward::END_GAME;
    SetActive(btnClaim, !fromEndGame);
    SetActive(btnVideo, fromEndGame);
    SetActive(btnClose, fromEndGame);
    if (!fromEndGame && coinText)
        coinText->gameObject().SetActive(false);
}

void PopupRewardEndGame::OnClickBtnVideo() {
    NimbraAdManager::ShowAdsReward([this] { OnRewardedVideo(); }, kVideoPlacement, true);
    UiSound::Click();
}

void PopupRewardEndGame::OnRewardedVideo() {
    // A video callback that comes after the pop-up has closed neither pays nor moves the progress.
    if (!isShow)
        return;
    // Ownership is asked again at payment, so an item gained since Init is paid in gold instead of
    // being unlocked twice.
    if (IsOwned(reward)) {
        AddGold(reward.NumberCoinReplace, kVideoPlacement);
    } else if (PlayerDataManager* data = PlayerDataManager::Instance()) {
        data->SetUnlockSkin(reward.Kind(), reward.Id);
        data->SetIdEquipSkin(reward.Kind(), reward.Id);
    } else {
        // Returning before SetupNextReward keeps the progress and the pop-up as they are, so the
        // reward is not used up unpaid.
        engine::log::Error("{}: no player data store to unlock reward kind {} id {}; the reward stays",
                           gameObject().Name(), reward.Type_, reward.Id);
        return;
    }
    SetupNextReward();
    OnBackPressed();
}

// Closing an END_GAME reward moves on to the next one unless the remote setting is false; then
// progress and index stay, and the same reward remains current.
void PopupRewardEndGame::OnClickBtnClose() {
    // Only a progress reward can be given up; a wheel prize has nothing to do with the bar.
    if (m_type == TypeDialogReward::END_GAME && RemoteSettings::GetBool(kLoseItSetting, true))
        SetupNextReward();
    OnClosePressed();
}

// Empties the progress and steps the stored index by one, for example from 2 to 3. Both the paid
// and the given-up path end here, so a reward must pass through it once.
void PopupRewardEndGame::SetupNextReward() {
    PlayerDataManager::SetProcessReceiveRewardEndGame(0);
    PlayerDataManager::SetCurrentIndexRewardEndGame(PlayerDataManager::GetCurrentIndexRewardEndGame() + 1);
}

// Reached from the tween's end or directly from PlayAppear; the sound plays even when no reward
// group is set.
void PopupRewardEndGame::ActiveReward() {
    if (objParentRewards)
        objParentRewards->SetActive(true);
    UiSound::Reward();
}

}  // namespace game
