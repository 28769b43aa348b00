/*
 * Each time the pop-up goes from hidden to shown, one step is added to the saved progress towards
 * the current reward, and the bar, the picture and the percent text animate to the new share. When
 * the step fills the bar, the saved count goes back to 0 and a copy of the reward is held as due.
 * It is then opened by the delayed routine or by hiding the pop-up, whichever comes first;
 * m_rewardDue lets just one of them through. The reward list is loaded on first use and kept.
 */
#include "game/ui/PopupShowRewards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/SpriteTable.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/services/RemoteSettings.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/UiController.h"

namespace game {

namespace {

void ShowPicture(engine::Image* image, const std::string& picture) {
    if (image == nullptr)
        return;
    image->sprite = picture;
    // Pictures without a size of their own keep the frame the layout gives them.
    if (engine::SpriteTable::Instance().Find(picture))
        image->SetNativeSize();
}

std::string PercentText(int percent) {
    return std::to_string(percent) + "%";
}

}  // namespace

void PopupShowRewards::Awake() {
    if (btnClose)
        btnClose->onClick.Add(this, &PopupShowRewards::OnClickBtnClose);
}

void PopupShowRewards::OnDestroy() {
    if (engine::Button* b = btnClose.Get())
        b->onClick.RemoveAll(this);
}

const DataRewardEndGame* PopupShowRewards::Rewards() {
    // Read when first needed: the pop-up is asked to show before it has ever been active.
    if (!m_dataRead) {
        // Set before loading, so a load that yields nothing is not tried again on the next call.
        m_dataRead = true;
        m_data = LoadDataRewardEndGame(dataRewards, gameObject().Name());
    }
    return m_data.get();
}

void PopupShowRewards::Show(bool isShown, bool isHideMain) {
    const bool wasShown = isShow;
    // Only the change from hidden to shown is refused; a request to hide still reaches the base
    // class.
    if (isShown && !wasShown && (Rewards() == nullptr || Rewards()->Datas.empty())) {
        engine::log::Warning("{}: the reward list is empty; the progress is not shown", gameObject().Name());
        return;
    }
    // The base call may change isShow, so it is compared with wasShown afterwards: showing a
    // pop-up already on screen adds no step.
    UICanvas::Show(isShown, isHideMain);
    if (isShow && !wasShown)
        SetupRewardEndGame();
    else if (!isShow && m_rewardDue)
        OpenReward();
}

void PopupShowRewards::SetupRewardEndGame() {
    if (txtCoinReward)
        txtCoinReward->gameObject().SetActive(false);
    if (Rewards() == nullptr || Rewards()->Datas.empty())
        return;
    const auto& datas = Rewards()->Datas;

    int index = PlayerDataManager::GetCurrentIndexRewardEndGame();
    // A saved index outside the list, for example 5 in a list of 4, goes back to the first reward
    // and is saved that way.
    if (index < 0 || index >= static_cast<int>(datas.size())) {
        index = 0;
        PlayerDataManager::SetCurrentIndexRewardEndGame(index);
    }
    const RewardEndGame& reward = datas[static_cast<std::size_t>(index)];

    if (IsOwned(reward) && txtCoinReward) {
        txtCoinReward->SetText("+" + std::to_string(reward.NumberCoinReplace));
        txtCoinReward->gameObject().SetActive(true);
    }
    const std::string picture = PictureOf(reward, m_data.get());
    if (picture.empty()) {
        engine::log::Warning("{}: no picture for reward kind {} id {}; the icon is kept", gameObject().Name(),
                             reward.Type_, reward.Id);
    } else {
        ShowPicture(iconReward.Get(), picture);
        ShowPicture(iconRewardBg.Get(), picture);
    }

    // With NumberWin 3 and a saved 1 the step gives 2: the bar goes to 2/3 and the text to 66, as
    // the integer division drops the rest.
    const int progress = std::max(0, PlayerDataManager::GetProcessReceiveRewardEndGame()) + 1;
    PlayerDataManager::SetProcessReceiveRewardEndGame(progress);
    if (progress < reward.NumberWin) {
        // The rate prompt counts as offered from the configured display level on.
        GameManager* gm = GameManager::Instance();
        const int displayLevel = gm && gm->DataLevel() ? gm->DataLevel()->DisplayLevel() : 1;
        if (engine::Prefs().GetInt("showRate", 0) == 0 &&
            displayLevel >= RemoteSettings::GetInt("config_show_rate_game", kShowRateDefault))
            engine::Prefs().SetInt("showRate", 1);
    } else {
        // Only the saved count is cleared; the local progress keeps its value, so the bar below
        // still runs to full.
        PlayerDataManager::SetProcessReceiveRewardEndGame(0);
        m_rewardDue = true;
        m_dueReward = reward;
        StartRoutine(OpenRewardLater());
    }

    const int steps = std::min(progress, reward.NumberWin);
    const float fraction = static_cast<float>(steps) / static_cast<float>(reward.NumberWin);
    FillTo(imgProcessReward.Get(), m_barFill, fraction);
    FillTo(iconReward.Get(), m_iconFill, fraction);
    SetPercentReward(steps * 100 / reward.NumberWin);
}

// Each call empties the image and fills it from 0. The previous tween is killed first, so that two
// never write the same fill.
void PopupShowRewards::FillTo(engine::Image* target, engine::Tween& tween, float fraction) {
    tween.Kill();
    if (target == nullptr)
        return;
    target->SetFillAmount(0.0f);
    engine::Ref<engine::Image> ref = target;
    tween = engine::Tweens()
                .To([ref] { return ref ? ref->fillAmount : 0.0f; },
                    [ref](float f) {
                        if (ref)
                            ref->SetFillAmount(f);
                    },
                    fraction, kFillSeconds)
                .SetEase(engine::Ease::Linear)
                .SetLink(engine::Ref<engine::Object>(&gameObject()));
}

void PopupShowRewards::SetPercentReward(int percent) {
    percentReward = percent;
    // Heading for 66 with 33 shown, the count runs from 33; heading for 33 with 100 shown, it
    // starts from 0.
    m_countFrom = tmpPercent <= percent ? tmpPercent : 0;
    m_countProgress = 0;
    if (txtProcessReward)
        txtProcessReward->SetText(PercentText(m_countFrom));
    // The callbacks read percentReward and m_countFrom at each tick, so a restart is enough to
    // give them a new range.
    if (tweenCoin.IsActive()) {
        tweenCoin.Restart();
        return;
    }
    // Made once and kept: later steps restart it from the percent shown.
    engine::Ref<engine::Text> text = txtProcessReward.Get();
    tweenCoin =
        engine::Tweens()
            .To([this] { return m_countProgress; },
                [this, text](float t) {
                    m_countProgress = t;
                    // Halfway from 33 to 66, the 16.5 rounds to 17 and the text shows 50.
                    tmpPercent =
                        m_countFrom +
                        static_cast<int>(std::lround(static_cast<float>(percentReward - m_countFrom) * t));
                    if (engine::Text* txt = text.Get())
                        txt->SetText(PercentText(tmpPercent));
                },
                1.0f, kFillSeconds)
            .SetEase(engine::Ease::Linear)
            .SetAutoKill(false)
            .SetLink(engine::Ref<engine::Object>(&gameObject()))
            .OnComplete([this, text] {
                tmpPercent = percentReward;
                if (engine::Text* txt = text.Get())
                    txt->SetText(PercentText(tmpPercent));
            });
}

engine::Routine PopupShowRewards::OpenRewardLater() {
    co_await engine::Wait(kRewardDelay);
    OpenReward();
}

void PopupShowRewards::OpenReward() {
    if (!m_rewardDue)
        return;
    // Cleared before Show(false) below, which would otherwise find the reward still due and call
    // this method again.
    m_rewardDue = false;
    UiController* ui = UiController::Instance();
    if (ui == nullptr) {
        engine::log::Error("{}: no screen controller to open the reward pop-up", gameObject().Name());
        return;
    }
    ui->OpenPopupReward(m_dueReward, TypeDialogReward::END_GAME);
    // The reward pop-up takes the progress pop-up's place.
    Show(false);
}

}  // namespace game
