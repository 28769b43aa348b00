/*
 * Shows one stat's level and price and sells the next level. Awake copies the level list and hooks
 * the buttons, and Update redraws the panel every frame from the stored level and gold. A press
 * runs OnUpgrade, then UpgradeStat, which either takes the gold and calls Upgrade or asks for a
 * video whose callback calls Upgrade.
 */
#include "game/combat/UpgradePlayerStatsController.h"

#include "engine/core/GameObject.h"
#include "game/core/CommonConst.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"
#include "game/ui/UiSound.h"

namespace game {

void UpgradePlayerStatsController::Awake() {
    gameName = gameObject().Name();
    // Without stat data the list stays empty: the panel then shows just the level, and a press
    // buys nothing.
    if (const PlayerDataManager* data = PlayerDataManager::Instance(); data && data->StatData())
        m_Stats = data->StatData()->Levels(Stat());
    for (auto& ref : buttonUpgrades) {
        if (engine::Button* b = ref.Get())
            b->onClick.Add(this, &UpgradePlayerStatsController::OnUpgrade);
    }
}

void UpgradePlayerStatsController::OnEnable() {
    // Uses the name set in Awake; OnDisable must pass the same placement, name and owner to
    // release the binding.
    RewardedVideoGate::Current().Bind(kVideoPlacement, gameName, this, [this] { Upgrade(); });
}

void UpgradePlayerStatsController::OnDisable() {
    RewardedVideoGate::Current().Unbind(kVideoPlacement, gameName, this);
}

void UpgradePlayerStatsController::OnDestroy() {
    for (auto& ref : buttonUpgrades) {
        // The buttons' listeners point at this object, so they are removed before it goes away.
        if (engine::Button* b = ref.Get())
            b->onClick.RemoveAll(this);
    }
}

void UpgradePlayerStatsController::Update() {
    // Redrawing every frame picks up gold or levels changed elsewhere without needing an event.
    ShowCurrentInfo();
}

void UpgradePlayerStatsController::ShowCurrentInfo() {
    const std::string lv(CommonConst::Instance().LV());
    const int level = PlayerStatData::GetPlayerStatLevel(Stat());
    if (playerLevelText)
        playerLevelText->SetText(lv + "." + std::to_string(level));
    if (m_Stats.empty())
        return;
    // The last entry has no next level to sell: with five entries, levels 0 to 3 can be upgraded
    // and 4 shows as the maximum.
    if (level >= static_cast<int>(m_Stats.size()) - 1) {
        if (playerLevelText)
            playerLevelText->SetText(lv + ".MAX");
        if (costUpgrade)
            costUpgrade->SetText("MAX");
        return;
    }
    // The price of leaving a level is stored in that level's own entry. A negative level is raised
    // to 0, since the cast would turn it into a huge index.
    const int cost = m_Stats[static_cast<std::size_t>(std::max(level, 0))].cost;
    // Strictly more gold than the price shows the gold price; exactly the price offers the video
    // (though a press then pays the gold).
    const bool byGold = cost < Profile{}.GetGold();
    if (costImage)
        costImage->sprite = conditionImage[byGold ? 0 : 1];
    if (!buttonUpgrades.empty()) {
        if (engine::Button* first = buttonUpgrades.front().Get()) {
            if (auto* picture = first->gameObject().GetComponent<engine::Image>())
                picture->sprite = buttonImage[byGold ? 0 : 1];
        }
    }
    if (costUpgrade)
        costUpgrade->SetText(byGold ? std::to_string(cost) : std::string(CommonConst::Instance().FREE()));
}

void UpgradePlayerStatsController::OnUpgrade() {
    // The event object is shared, so its stat is set before the broadcast. The broadcast follows
    // every press, including one that only asked for a video or found the maximum reached.
    Events::PlayerUpgradeStatEvent.upgradeType = Stat();
    UpgradeStat();
    EventManager::Broadcast(Events::PlayerUpgradeStatEvent);
}

void UpgradePlayerStatsController::UpgradeStat() {
    gameName = gameObject().Name();
    UiSound::Click();
    const int level = PlayerStatData::GetPlayerStatLevel(Stat());
    currentlevel = level;
    if (level < static_cast<int>(m_Stats.size()) - 1) {
        const int cost = m_Stats[static_cast<std::size_t>(std::max(level, 0))].cost;
        Profile profile;
        // With a price of 100, 100 gold pays and 99 leads to the video, which takes no gold.
        if (profile.GetGold() < cost) {
            OpenAD::Instance().ADVideo(
                kVideoPlacement, [this] { Upgrade(); }, gameName);
        } else {
            profile.AddGold(-cost, "");
            Upgrade();
        }
        ShowCurrentInfo();
    } else {
        const std::string lv(CommonConst::Instance().LV());
        if (playerLevelText)
            playerLevelText->SetText(lv + ".MAX");
        if (costUpgrade)
            costUpgrade->SetText("MAX");
    }
}

// Neither the price nor the end of the list is checked here; a press goes through UpgradeStat,
// which checks both first.
void UpgradePlayerStatsController::Upgrade() {
    // A video that reports after a gold purchase must not skip a level: count from the store.
    currentlevel = PlayerStatData::GetPlayerStatLevel(Stat()) + 1;
    PlayerStatData::SetPlayerStatLevel(Stat(), currentlevel);
}

}  // namespace game
