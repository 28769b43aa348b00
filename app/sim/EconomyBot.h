#pragma once
// The headless player between levels: in the lobby, before it presses play, it spends what it has
// earned as a sensible player would, through the same screens and buttons a finger would use. It
// takes the lucky wheel's free spin, in the shop the daily free gift, the crates that are free for
// a video and crates bought with its gems, equips the strongest item of each slot, merges what
// can be merged (the worn item as the base where it can be), and buys upgrades
// (the stat panels' levels and equipped items' levels, paid with gold and blueprints), the
// cheapest first, for as long as it can pay. Last, with gold to spare, it goes into the bunker: it
// walks the soldier with the stick onto the empty build nodes of the floor he stands on and buys
// the cheapest turret each panel offers, then stands in the turret upgrade zones there while the
// coins pay for the next level; when his floor has nothing more it can pay, it rides the lift to
// the nearest floor that has (stepping off and on again at each stop on the way, since the lift
// goes one leg per boarding), and once no floor has, it quits back to the lobby. Gold to spare is what lies
// above a reserve of half the cheapest stat level still to buy, so the bunker never sets the next stat
// upgrade back by more than half its price (nothing of the bunker is kept after a visit, while
// stat levels are).
//
// The visit is a list of steps, done in order; each call does at most one tap (or waits for one to
// take effect) and says whether the visit is still going. New spending screens join the list as
// steps of their own (see EconomyStep).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Component;
class Engine;
}  // namespace engine

namespace game {
class BunkerEntry;
class ElevatorController;
class Equipment;
class LuckyWheel;
class Node;
class UpgradeHandler;
}  // namespace game

namespace sim {

// What the bot spends on between levels, in the order it visits them.
enum class EconomyStep {
    LuckyWheel,  // the free spin when it is due
    Shop,        // the daily free gift, the crates free for a video, crates bought with gems
    Equip,       // the strongest owned item of each slot
    Merge,       // a base and its materials of one slot and rarity into the next rarity, while any
    Upgrades,    // stat levels and equipped items' levels, cheapest first, while affordable
    Bunker,      // with gold above the reserve: turrets built and upgraded, then back to the lobby
};

// The steps of a full visit.
std::vector<EconomyStep> DefaultEconomySteps();

struct EconomyStats {
    int visits = 0;
    int wheelSpins = 0;
    int itemsEquipped = 0;
    int statUpgrades = 0;
    int itemLevelUps = 0;
    int freeGifts = 0;
    // Free crates asked for (paid by a rewarded video, so only under the "watch" ad policy).
    int freeCratesAsked = 0;
    int cratesBought = 0;
    int merges = 0;
    int bunkerVisits = 0;
    int turretsBuilt = 0;
    // Turret levels gained in the bunker's upgrade zones.
    int turretUpgrades = 0;
    // Legs ridden on the bunker's lift (one per boarding).
    int liftRides = 0;
    // Visits cut short by the tap limit (a screen that would not let the bot finish).
    int visitsCutShort = 0;
};

class EconomyBot {
public:
    // Taps the middle of a button through the interface's hit test; false (no tap) when it is
    // hidden or covered.
    using TapFn = std::function<bool(engine::Button*)>;
    // Deals with whatever lies over a button (a pop-up that opened on top: closes it, takes its
    // reward, or waits for it); false when nothing covers it or nothing can be done.
    using ClearFn = std::function<bool(engine::Button*)>;
    enum class Outcome {
        Busy,        // it tapped or waits for a screen: call again after the tap pause
        NeedsLobby,  // it needs a lobby button that something covers: clear the lobby first
        Done,        // the visit is over and every screen it opened is closed again
    };
    // Taps one visit may take at most, against a screen that never lets a step finish.
    static constexpr int kMaxTapsPerVisit = 400;
    // Crates bought with gems in one visit at most.
    static constexpr int kMaxCratesPerVisit = 10;
    // Share of the cheapest stat level still to buy that the bunker leaves untouched.
    static constexpr double kStatReserveShare = 0.5;
    // Game seconds a bunker visit lasts at most, and a walk to one spot before it is given up.
    static constexpr double kMaxBunkerSeconds = 180.0;
    static constexpr double kMaxWalkSeconds = 12.0;
    // Game seconds between two taps in the bunker.
    static constexpr double kBunkerTapPause = 0.5;
    // Metres from a spot's middle (across the floor) at which the soldier stops on it.
    static constexpr float kArriveDistance = 0.35f;
    // Game seconds a trip by lift to another floor may take before that floor is given up.
    static constexpr double kMaxLiftSeconds = 60.0;
    // Metres from the lift's middle, towards the middle of the floor, of the landing where the
    // soldier lines up to board and goes when he steps off.
    static constexpr float kLandingDistance = 3.5f;

    explicit EconomyBot(std::vector<EconomyStep> steps = DefaultEconomySteps()) : m_steps(std::move(steps)) {}

    // A new lobby visit: the steps start over.
    void BeginVisit();
    // Back in the lobby from the bunker: the visit goes on after the bunker step.
    void ResumeVisit();
    Outcome Step(engine::Engine& engine, const TapFn& tap, const ClearFn& clear);
    // Called every frame in the bunker: taps what it needs through `tap` (at most one tap per
    // kBunkerTapPause) and returns where the stick points.
    glm::vec2 InBunker(engine::Engine& engine, const TapFn& tap);
    const EconomyStats& stats() const { return m_stats; }

private:
    enum class StepResult { Busy, NeedsLobby, Finished };
    Outcome Run(engine::Engine& engine, const TapFn& tap);
    StepResult Wheel(engine::Engine& engine, const TapFn& tap);
    StepResult Equip(engine::Engine& engine, const TapFn& tap);
    StepResult Upgrades(engine::Engine& engine, const TapFn& tap);
    StepResult Shop(engine::Engine& engine, const TapFn& tap);
    StepResult Merge(engine::Engine& engine, const TapFn& tap);
    StepResult EnterBunker(engine::Engine& engine, const TapFn& tap);
    // Gold above the reserve kept for stat levels.
    std::int64_t SpareGold() const;
    // Chooses the next spot of the bunker to walk to, or the floor to ride the lift to; false
    // when nothing more is worth doing.
    bool ChooseBunkerTarget(engine::Engine& engine);
    // One frame of a trip by lift towards m_liftStop: where the stick points.
    glm::vec2 RideLift(engine::Engine& engine, double now, const glm::vec3& me);
    // Where the soldier stands off the lift on his floor, lined up to board it.
    glm::vec3 Landing(engine::Engine& engine, const glm::vec3& me) const;
    // Opens the equipment screen from the lobby (or closes what stands in the way); Finished when
    // it is open.
    StepResult ToEquipmentScreen(engine::Engine& engine, const TapFn& tap);
    // Closes the item pop-up, else backs out of the equipment screen or the wheel; false when
    // none of them is open.
    bool LeaveScreens(engine::Engine& engine, const TapFn& tap);
    game::LuckyWheel* FindWheel(engine::Engine& engine);

    // Taps `button`, else clears what covers it: true when either was done.
    bool Press(engine::Button* button);

    std::vector<EconomyStep> m_steps;
    // This call's finger.
    const TapFn* m_tap = nullptr;
    const ClearFn* m_clear = nullptr;
    std::size_t m_step = 0;
    int m_taps = 0;
    bool m_visitOpen = false;
    bool m_spun = false;
    // This visit's shop offers already tried (a tap that did nothing is not repeated).
    bool m_giftTried = false;
    bool m_videoNormalTried = false;
    bool m_videoAdvanceTried = false;
    int m_crateTaps = 0;
    int m_shopOpenTaps = 0;
    // A merge cell could not be reached this visit: no more merging until the next.
    bool m_mergeGaveUp = false;
    int m_mergeOpenTaps = 0;
    // Items a tap could not reach this visit (a cell out of sight), not tried again.
    std::vector<std::weak_ptr<const game::Equipment>> m_unreachable;
    bool Unreachable(const std::shared_ptr<game::Equipment>& item) const;
    engine::Ref<game::LuckyWheel> m_wheel;
    engine::Ref<game::BunkerEntry> m_bunkerEntry;
    // This visit's bunker: done (been in, or nothing to do there), taps on its lobby button.
    bool m_bunkerDone = false;
    int m_bunkerTaps = 0;
    // Gold kept back from the bunker, fixed when it is entered.
    std::int64_t m_reserve = 0;
    // The cheapest turret seen on a build panel (0 until the first visit has seen one).
    std::int64_t m_cheapestTurret = 0;
    // In the bunker: since when (game seconds), the spot walked to and since when, the taps.
    bool m_inBunker = false;
    bool m_leaving = false;
    double m_bunkerSince = 0;
    double m_targetSince = 0;
    double m_nextBunkerTapAt = 0;
    engine::Ref<game::Node> m_node;
    engine::Ref<game::UpgradeHandler> m_zone;
    int m_zoneLevel = 0;  // the spot's level when the soldier went for it
    bool m_boughtOnNode = false;
    // A trip by lift: the stop it goes to (-1: none), since when, and its stage (walking to the
    // landing before boarding, stepping off at a stop on the way, walking off after arriving).
    engine::Ref<game::ElevatorController> m_lift;
    int m_liftStop = -1;
    double m_liftSince = 0;
    bool m_toLanding = false;
    bool m_steppingOff = false;
    bool m_leavingLift = false;
    bool m_riding = false;
    // Lift stops given up this bunker visit (a trip that did not get there).
    std::vector<int> m_stopsGivenUp;
    // Spots given up this bunker visit (out of reach, or a purchase that built nothing).
    std::vector<engine::Ref<engine::Component>> m_skipped;
    EconomyStats m_stats;
};

}  // namespace sim
