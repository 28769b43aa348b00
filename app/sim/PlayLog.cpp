#include "app/sim/PlayLog.h"

#include "engine/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/Profile.h"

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
    if (static_cast<int>(state) != m_lastState) {
        // Currencies change on the end screens and in the lobby, and reading them is a store
        // query: they are taken as each screen is left, not every frame.
        ReadCurrencies();
        const auto previous = static_cast<game::GameState>(m_lastState);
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
    ReadCurrencies();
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
