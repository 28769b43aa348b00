#pragma once
// The headless player between levels: in the lobby, before it presses play, it spends what it has
// earned as a sensible player would, through the same screens and buttons a finger would use. It
// takes the lucky wheel's free spin, in the shop the daily free gift, the crates that are free for
// a video and crates bought with its gems, equips the strongest item of each slot, merges what
// can be merged (the worn item as the base where it can be), and buys upgrades
// (the stat panels' levels and equipped items' levels, paid with gold and blueprints), the
// cheapest first, for as long as it can pay.
//
// The visit is a list of steps, done in order; each call does at most one tap (or waits for one to
// take effect) and says whether the visit is still going. New spending screens join the list as
// steps of their own (see EconomyStep).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace game {
class Equipment;
class LuckyWheel;
}  // namespace game

namespace sim {

// What the bot spends on between levels, in the order it visits them.
// Screens still to come get their own steps here when they land: building and upgrading the
// bunker's turrets (after Upgrades).
enum class EconomyStep {
    LuckyWheel,  // the free spin when it is due
    Shop,        // the daily free gift, the crates free for a video, crates bought with gems
    Equip,       // the strongest owned item of each slot
    Merge,       // a base and its materials of one slot and rarity into the next rarity, while any
    Upgrades,    // stat levels and equipped items' levels, cheapest first, while affordable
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

    explicit EconomyBot(std::vector<EconomyStep> steps = DefaultEconomySteps()) : m_steps(std::move(steps)) {}

    // A new lobby visit: the steps start over.
    void BeginVisit();
    Outcome Step(engine::Engine& engine, const TapFn& tap, const ClearFn& clear);
    const EconomyStats& stats() const { return m_stats; }

private:
    enum class StepResult { Busy, NeedsLobby, Finished };
    Outcome Run(engine::Engine& engine, const TapFn& tap);
    StepResult Wheel(engine::Engine& engine, const TapFn& tap);
    StepResult Equip(engine::Engine& engine, const TapFn& tap);
    StepResult Upgrades(engine::Engine& engine, const TapFn& tap);
    StepResult Shop(engine::Engine& engine, const TapFn& tap);
    StepResult Merge(engine::Engine& engine, const TapFn& tap);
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
    EconomyStats m_stats;
};

}  // namespace sim
