#pragma once
// What a headless run played, level by level. It watches the game from outside after every frame
// (the game state, the level's result, the currencies) and counts zombie deaths on the game's
// event bus. One entry per level the player went through: the attempts on it until it was won, or
// until the run stopped. After the last level the record starts over at level 1, so a long run
// lists the same level number again.
#include <vector>

#include "game/core/GameEvents.h"

namespace engine {
class Engine;
}  // namespace engine

namespace sim {

enum class PlayResult { Won, Lost, Unfinished };

// "won", "lost" or "unfinished".
const char* PlayResultName(PlayResult result);

// Amounts earned and spent.
struct Flow {
    long long earned = 0;
    long long spent = 0;
};

// The player's purse: gold, gems and blueprints of all kinds.
struct Purse {
    long long gold = 0;
    long long gems = 0;
    long long blueprints = 0;
};

struct LevelPlay {
    // The level record's level number (1-based).
    int level = 0;
    // Won once any attempt won; otherwise how the last attempt ended (unfinished: the run stopped
    // during it).
    PlayResult result = PlayResult::Unfinished;
    // Times play was pressed on this level. A revive goes on with the same attempt.
    int attempts = 0;
    int revives = 0;
    // Scaled game time spent in play, summed over the attempts, in seconds.
    double gameSeconds = 0;
    // The same time attempt by attempt (a revived attempt counts as one).
    std::vector<double> attemptSeconds;
    // Zombies that died while this level was played.
    int zombiesKilled = 0;
    // The player's currencies when play moved on from this level's last attempt and its result
    // screens (or the run stopped during them), before the lobby spends for the next level; so
    // each level's purse is the one before plus what this level earned, less what it spent.
    int goldAfter = 0;
    int gemsAfter = 0;
    // Currencies that came in and went out for this level: while it was played and on its result
    // screens, and in the lobby before its attempts (what was bought to play it). Blueprints are
    // all kinds together.
    Flow gold, gems, blueprints;
    // The soldier's attack and health totals when the level's first attempt started.
    int attackAtStart = 0;
    int healthAtStart = 0;
};

class PlayLog {
public:
    PlayLog() = default;
    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;
    ~PlayLog();

    // Called after every frame.
    void Observe(engine::Engine& engine);
    // Called once when the run stops: the last level's currencies as they stand, unless it was
    // left already.
    void Finish();

    const std::vector<LevelPlay>& levels() const { return m_levels; }
    int levelsWon() const { return m_levelsWon; }

    void OnEnemyDeath(game::EnemyDeathEvent& evt);

private:
    // The attempt being played or last played, null before the first.
    LevelPlay* Current() { return m_levels.empty() ? nullptr : &m_levels.back(); }
    void BeginAttempt(int level);
    void ReadCurrencies();
    // Reads the purse and books what changed since the last reading: on the level being played,
    // or (`lobby`) on the level played next.
    void TrackPurse(bool lobby);

    std::vector<LevelPlay> m_levels;
    int m_levelsWon = 0;
    int m_lastState = -1;
    double m_lastGameTime = 0;
    bool m_purseRead = false;
    Purse m_purse;
    // Changes seen in the lobby, booked on the next attempt's level.
    Flow m_lobbyGold, m_lobbyGems, m_lobbyBlueprints;
};

}  // namespace sim
