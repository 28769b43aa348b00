#pragma once
// The headless player: taps play in the lobby, touches the screen to start the waves, and
// steers the soldier with the virtual joystick while he fires by himself: away from zombies that
// come close, towards loot lying near, else in slow circles (or towards zombies held up far
// away), and casts a ready skill while zombies crowd in. On the win screen it collects the gems;
// on the lose screen it asks once per attempt for the revive video and retries when no revive
// comes. Everything it does reaches the game through the engine's input, as a player's fingers
// would: taps on buttons (through the interface's hit test), the stick, the back key; so a
// recording of the input replays its game.
//
// In the lobby it plays with a finger: it taps the play button in the middle of its rectangle
// through the interface's own hit test, and when something else is on top there (the reward
// progress after a win, the reward it leads to, any later pop-up) it deals with that first: it
// closes the progress, asks for the reward's video and closes the reward when none has paid, and
// closes or backs out of anything else. With the economy on, it first spends what it has earned
// through the lobby's screens (EconomyBot), and plays once every screen it opened is closed again.
// When that spending takes it into the bunker, the bunker's frames are the EconomyBot's: it says
// where the stick points and what to tap, and the visit goes on in the lobby afterwards.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/sim/EconomyBot.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Engine;
class Graphic;
}  // namespace engine

namespace game {
class SkillUISystem;
}  // namespace game

namespace sim {

struct AutoplayStats {
    int levelsStarted = 0;
    int wins = 0;
    // Lose screens seen (a revived attempt that fails again shows a second one).
    int losses = 0;
    int revivesAsked = 0;
    // Pop-ups found over the lobby's play button and dealt with: closed, backed out of, or (a
    // reward) its video asked for.
    int lobbyPopups = 0;
    // Skill buttons pressed (a paid one asks for its video).
    int skillsPressed = 0;
};

class AutoplayBot {
public:
    // Seconds of real time the bot waits on a result screen before pressing anything.
    static constexpr double kResultPause = 2.0;
    // Seconds it waits for a revive after asking for the video before it retries instead.
    static constexpr double kReviveWait = 5.0;
    // Seconds it waits after a tap in the lobby before the next one, for the tap to take effect
    // (a screen to close, a pop-up to grow in).
    static constexpr double kTapPause = 0.5;
    // Seconds it waits for a reward video to pay before it closes the reward pop-up.
    static constexpr double kRewardVideoWait = 5.0;
    // Seconds on a result screen after which it loads the level itself, for a build whose
    // screens do not bring the game on (no win or lose screen in the main scene).
    static constexpr double kGiveUp = 15.0;
    // Metres: zombies closer than this push the soldier away ...
    static constexpr float kDangerRadius = 4.0f;
    // ... loot closer than this draws him when nothing is that close ...
    static constexpr float kLootReach = 12.0f;
    // ... and a nearest zombie further than this is walked towards.
    static constexpr float kSeekDistance = 9.0f;

    // Game seconds without a zombie death, zombies alive, after which the bot goes for the nearest
    // one, for as long again at most.
    static constexpr double kStallSeconds = 15.0;
    // Skills are cast while at least this many zombies are alive, one press every kSkillGap real
    // seconds at most (a paid skill's video may still be playing).
    static constexpr int kSkillCrowd = 3;
    static constexpr double kSkillGap = 4.0;

    // `economy`: between levels it spends what it has earned (EconomyBot, visiting `steps`);
    // without, the soldier plays every level bare, as he started, and never enters the bunker.
    explicit AutoplayBot(bool economy = false, std::vector<EconomyStep> steps = DefaultEconomySteps())
        : m_economy(economy), m_economyBot(std::move(steps)) {}

    // Called after every frame.
    void Step(engine::Engine& engine);
    const AutoplayStats& stats() const { return m_stats; }
    const EconomyStats& economyStats() const { return m_economyBot.stats(); }

private:
    glm::vec2 Steer();
    void TrackKills(engine::Engine& engine);
    void OnResultScreen(engine::Engine& engine, double secondsShown);
    void InLobby(engine::Engine& engine, double now);
    // Deals with the pop-up that `hit` (what the hit test found over the play button) belongs to.
    void ClearCover(engine::Engine& engine, engine::Graphic* hit, double now);
    // Touches the middle of `button` with a finger, lifted after the next frame, when the hit test
    // there finds this button; false (and no touch) when it is hidden or covered.
    bool Tap(engine::Engine& engine, engine::Button* button);
    // Taps `button`, else deals with what covers it; true when it tapped.
    bool TapOrClear(engine::Engine& engine, engine::Button* button);
    bool FingerFree() const { return !m_fingerDown && m_liftedOnFrame != m_frames; }
    void UseSkills(engine::Engine& engine);

    AutoplayStats m_stats;
    bool m_economy = false;
    EconomyBot m_economyBot;
    // This lobby visit's spending is still to do.
    bool m_economyPending = false;
    std::uint64_t m_frames = 0;
    int m_lastState = -1;
    double m_stateSince = 0;
    bool m_touchPending = false;
    // A finger put down on a button, lifted at the same point after the next frame.
    bool m_fingerDown = false;
    std::uint64_t m_liftedOnFrame = 0;
    // The back key, pressed for one frame.
    bool m_backDown = false;
    glm::vec2 m_fingerAt{0.0f};
    double m_nextTapAt = 0;
    // The reward pop-up's video was asked for, at this time (real seconds).
    bool m_rewardVideoAsked = false;
    double m_rewardVideoAskedAt = 0;
    // The revive video of this attempt was asked for, at this time (real seconds).
    bool m_reviveAsked = false;
    double m_reviveAskedAt = 0;
    // Kill progress: the living zombies last seen and when their number last went down.
    int m_lastAlive = 0;
    double m_lastKillAt = 0;
    bool m_hunting = false;
    engine::Ref<game::SkillUISystem> m_skills;  // the level's skill row, looked up once per level
    double m_lastSkillAt = -1e9;
};

}  // namespace sim
