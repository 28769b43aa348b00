#include "app/sim/PlayLog.h"

#include "engine/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"
#include "game/data/Profile.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/ResourceType.h"

namespace sim {

const char* PlayResultName(PlayResult result) {
    switch (result) {
        case PlayResult::Won:
            return "won";
        case PlayResult::Lost:
            return "lost";
        case PlayResult::Unfinished:
            break;
    }
    return "unfinished";
}

PlayLog::~PlayLog() {
    game::EventManager::RemoveListener(this, &PlayLog::OnEnemyDeath);
}

void PlayLog::BeginAttempt(int level) {
    LevelPlay* last = Current();
    if (last == nullptr || last->result == PlayResult::Won || last->level != level) {
        LevelPlay next;
        next.level = level;
        if (last != nullptr) {
            next.goldAfter = last->goldAfter;
            next.gemsAfter = last->gemsAfter;
        }
        m_levels.push_back(next);
    }
    LevelPlay& play = m_levels.back();
    if (play.attempts == 0) {
        if (const game::PlayerDataManager* data = game::PlayerDataManager::Instance();
            data != nullptr && data->StatData() != nullptr) {
            play.attackAtStart = static_cast<int>(data->StatData()->GetTotalATK());
            play.healthAtStart = static_cast<int>(data->StatData()->GetTotalHealth());
        }
    }
    for (auto [flow, lobby] : {std::pair{&play.gold, &m_lobbyGold}, std::pair{&play.gems, &m_lobbyGems},
                               std::pair{&play.blueprints, &m_lobbyBlueprints}}) {
        flow->earned += lobby->earned;
        flow->spent += lobby->spent;
        *lobby = Flow{};
    }
    ++m_levels.back().attempts;
    m_levels.back().attemptSeconds.push_back(0);
    m_levels.back().result = PlayResult::Unfinished;
}

void PlayLog::Observe(engine::Engine& engine) {
    const double now = engine.time().time();
    const double elapsed = now - m_lastGameTime;
    m_lastGameTime = now;
    game::GameManager* gm = game::GameManager::Instance();
    if (gm == nullptr || gm->GameStateController() == nullptr)
        return;
    const auto state = gm->GameStateController()->CurrentGameState;
    // The purse changes on the end screens and in the lobby (and by pickups in play, booked when
    // the level ends), and reading it is a store query: it is read every frame only outside play.
    // The bunker is visited from the lobby: what is spent there is booked like the lobby's.
    if (m_lastState != static_cast<int>(game::GameState::IN_GAME) || state != game::GameState::IN_GAME)
        TrackPurse(m_lastState == static_cast<int>(game::GameState::LOBBY) ||
                   m_lastState == static_cast<int>(game::GameState::TYCOON));
    if (static_cast<int>(state) != m_lastState) {
        const auto previous = static_cast<game::GameState>(m_lastState);
        // The purse as the level left it: read when play or its result screens are left, not
        // later, since the lobby that follows spends for the next level.
        if (previous == game::GameState::IN_GAME || previous == game::GameState::END_GAME)
            ReadCurrencies();
        m_lastState = static_cast<int>(state);
        if (state == game::GameState::IN_GAME) {
            LevelPlay* last = Current();
            if (previous == game::GameState::END_GAME && last != nullptr &&
                last->result == PlayResult::Lost) {
                // Revived: the same attempt goes on.
                ++last->revives;
                last->result = PlayResult::Unfinished;
            } else {
                BeginAttempt(gm->CurrentLevel());
            }
            // Every level load empties the bus; adding the same listener again is a no-op.
            game::EventManager::AddListener(this, &PlayLog::OnEnemyDeath);
        } else if (state == game::GameState::END_GAME) {
            const game::LevelManager* level = gm->GetLevelManager();
            LevelPlay* last = Current();
            if (last != nullptr && last->result == PlayResult::Unfinished && level != nullptr) {
                if (level->Result == game::LevelResult::Win) {
                    last->result = PlayResult::Won;
                    ++m_levelsWon;
                } else if (level->Result == game::LevelResult::Lose) {
                    last->result = PlayResult::Lost;
                }
            }
        }
    }
    LevelPlay* last = Current();
    if (last == nullptr)
        return;
    if (state == game::GameState::IN_GAME) {
        last->gameSeconds += elapsed;
        if (!last->attemptSeconds.empty())
            last->attemptSeconds.back() += elapsed;
    }
}

void PlayLog::Finish() {
    // Stopped during play or on a result screen: the level's purse as it stands. Stopped in the
    // lobby or the bunker: the level was left already and what is spent there is for the next.
    if (m_lastState == static_cast<int>(game::GameState::IN_GAME) ||
        m_lastState == static_cast<int>(game::GameState::END_GAME))
        ReadCurrencies();
}

void PlayLog::TrackPurse(bool lobby) {
    const game::GameManager* gm = game::GameManager::Instance();
    const game::Profile* profile = gm ? gm->GetProfile() : nullptr;
    if (profile == nullptr)
        return;
    Purse now;
    now.gold = profile->GetGold();
    now.gems = profile->GetGem();
    if (const game::EquipmentDataManager* store = game::EquipmentDataManager::Instance()) {
        for (int kind = 0; kind < game::kResourceTypeCount; ++kind)
            now.blueprints += store->GetResource(static_cast<game::ResourceType>(kind)).quantity;
    }
    if (m_purseRead) {
        LevelPlay* last = Current();
        const bool toLobby = lobby || last == nullptr;
        const auto book = [](Flow& flow, long long change) {
            (change > 0 ? flow.earned : flow.spent) += change > 0 ? change : -change;
        };
        book(toLobby ? m_lobbyGold : last->gold, now.gold - m_purse.gold);
        book(toLobby ? m_lobbyGems : last->gems, now.gems - m_purse.gems);
        book(toLobby ? m_lobbyBlueprints : last->blueprints, now.blueprints - m_purse.blueprints);
    }
    m_purse = now;
    m_purseRead = true;
}

void PlayLog::ReadCurrencies() {
    LevelPlay* last = Current();
    const game::GameManager* gm = game::GameManager::Instance();
    if (last == nullptr || gm == nullptr)
        return;
    if (const game::Profile* profile = gm->GetProfile()) {
        last->goldAfter = profile->GetGold();
        last->gemsAfter = profile->GetGem();
    }
}

void PlayLog::OnEnemyDeath(game::EnemyDeathEvent&) {
    if (LevelPlay* last = Current())
        ++last->zombiesKilled;
}

}  // namespace sim
