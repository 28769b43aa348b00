/*
 * Drives the merge screen, where a base item and two materials of the same slot and rarity become
 * the base item one rarity higher. A tap on a grid cell goes first to the base and then to the
 * materials, and the grid is refilled to show what fits the choice. The helpers turn the grid, the
 * material slots and the saved list into short strings, so a whole state is compared at once.
 * Items are owned or equipped before OpenMerge, since the grid is filled when the screen opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EquipmentFixtures.h"
#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/CommonConst.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"

namespace {

using namespace game;
using EquipmentPtr = EquipmentDataManager::EquipmentPtr;

// How a grid cell shows its item: "<Id>" selectable, "<Id>:lock", "<Id>:tick".
std::string CellState(const ItemMergeEquipment& cell) {
    // A cell without an item reads as "-". The marks are added in a fixed order, so a cell that
    // was wrongly locked and ticked at once would read ":lock:tick" and fail the comparison.
    std::string s = cell.bindedEquipment ? cell.bindedEquipment->Id : "-";
    if (cell.panelLock->activeSelf())
        s += ":lock";
    if (cell.panelTick->activeSelf())
        s += ":tick";
    return s;
}

// The shipped game in the lobby with the merge screen open over the equipment screen.
class MergeScreenTest : public equipment_testing::EquipmentLobbyFixture {
protected:
    void SetUp() override {
        EquipmentLobbyFixture::SetUp();
        // A fatal assertion in the base set-up ends only that function, so the failure is checked
        // here before brain is used.
        if (HasFatalFailure())
            return;
        ASSERT_NE(brain->UiMergeEquipment_.Get(), nullptr)
            << "the merge screen is part of the equipment template";
    }
    // Puts the item straight into its slot without adding it to the owned list, so it appears in
    // the grid but not in what Stored returns.
    void Equip(const std::string& id, EquipmentType slot, Rarity rarity, int level) {
        EquipmentPtr item = store->CreateNewEquipment(id, level, slot, rarity, true);
        ASSERT_TRUE(store->AttachTemplate(*item)) << id;
        store->SetCurrentEquippedEquipment(slot, item);
    }

    // Lobby -> equipment button -> merge button, as the player does it.
    void OpenMerge() {
        // A fatal failure inside the helper would not stop this function by itself; the wrapper
        // makes it stop before the screen is used.
        ASSERT_NO_FATAL_FAILURE(OpenEquipmentFromLobby());
        UiEquipmentSystem* screen = brain->UiEquipmentSystem_.Get();
        ASSERT_TRUE(screen->inventoryManager->btnMerge->Click());
        eng->RunFrames(2);
        ASSERT_TRUE(Merge()->IsShow());
    }

    UiMergeEquipment* Merge() const { return brain->UiMergeEquipment_.Get(); }
    MergeTopManager* Top() const { return Merge()->TopManager(); }
    MergeBotManager* Bot() const { return Merge()->BotManager(); }

    // Reads the cells in list order. The list holds just the cells in use, so its length is the
    // number of items on offer, even though cells are reused when the view changes.
    std::vector<std::string> Grid() const {
        std::vector<std::string> shown;
        for (const auto& ref : Bot()->listItemUiEquipment)
            shown.push_back(CellState(*ref.Get()));
        return shown;
    }
    void Tap(const std::string& id) {
        for (const auto& ref : Bot()->listItemUiEquipment) {
            if (ref->bindedEquipment && ref->bindedEquipment->Id == id) {
                // Returns right after the press, because a tap can refill the list this loop is
                // walking. A true result means the button took the press, not that the item was
                // accepted: locked cells return true as well.
                ASSERT_TRUE(ref->btnClick->Click());
                return;
            }
        }
        FAIL() << "no cell shows " << id;
    }
    // One entry per material slot, with "-" for an empty one, so a gap in the first slot can be
    // told from a gap in the second.
    std::vector<std::string> MaterialIds() const {
        std::vector<std::string> ids;
        for (const auto& slot : Top()->itemMergedMaterials)
            ids.push_back(slot->BindedEquipment ? slot->BindedEquipment->Id : "-");
        return ids;
    }
    std::string BaseId() const {
        const EquipmentPtr base = Top()->CurrentEquipment();
        return base ? base->Id : "-";
    }
    // Presses the button, despite being const and looking like a getter. It returns whether the
    // press was taken; a refused merge still returns true.
    bool MergeButton() const { return Merge()->mergeBottomBar->btnMerge->Click(); }
    // The saved owned list as "Id rarity level", read from the preference store without reloading
    // the screen's items.
    std::vector<std::string> Stored() const {
        // Parses the saved text on its own. Reloading the store would build new objects, while the
        // cells on screen would go on holding the old ones. Text that can't be read counts as an
        // empty list.
        std::vector<SkippedRecord> skipped;
        const auto all =
            ReadAllEquipments(engine::Prefs().GetString("Pellam List All Equipments", ""), skipped);
        std::vector<std::string> out;
        // The conditional gives a temporary vector in either case, and the range-based loop keeps
        // it alive until the loop ends.
        for (const EquipmentData& e : all ? all->listEquipmentData : std::vector<EquipmentData>{})
            out.push_back(e.Id + " " + RarityName(e.Rarity) + " " + std::to_string(e.CurrentLevel));
        return out;
    }
};

// Covers one merge from the first view to the saved result. The seven items include a match, a
// lower rarity, a higher rarity, another slot and a legendary, so each rule of the grid has an
// item that it affects.
TEST_F(MergeScreenTest, ARareHelmetBaseTakesRareHelmetsLocksCommonOnesAndMergesIntoAnEpic) {
    Own("PRIVATE HELMET", EquipmentType::Helmet, Rarity::RARE, 6);
    Own("CORPORAL HELMET", EquipmentType::Helmet, Rarity::RARE, 0);
    Own("SERGEANT HELMET", EquipmentType::Helmet, Rarity::COMMON, 3);
    Own("MAJOR HELMET", EquipmentType::Helmet, Rarity::EPIC, 0);
    Own("UZI", EquipmentType::Weapon, Rarity::RARE, 0);
    Own("CAPTAIN HELMET", EquipmentType::Helmet, Rarity::LEGENDARY, 0);
    Own("COLONEL HELMET", EquipmentType::Helmet, Rarity::RARE, 2);
    OpenMerge();
    ASSERT_EQ(Top()->itemMergedMaterials.size(), 2u) << "a merge uses two materials";
    EXPECT_EQ(Grid(), (std::vector<std::string>{"MAJOR HELMET", "PRIVATE HELMET", "CORPORAL HELMET", "UZI",
                                                "COLONEL HELMET", "SERGEANT HELMET"}))
        << "every rarity but legendary, rarest first, equal ones in owned order";
    // Without a base the material slots are hidden and the result area shows a prompt instead of a
    // preview.
    EXPECT_FALSE(Top()->mergeMaterialsHolder->activeSelf());
    EXPECT_TRUE(Top()->itemResultEquipment->textDescription->gameObject().activeSelf());
    EXPECT_EQ(Top()->itemResultEquipment->textDescription->text, "选择要合并的装备！");

    Tap("PRIVATE HELMET");
    EXPECT_EQ(BaseId(), "PRIVATE HELMET");
    EXPECT_TRUE(Top()->mergeMaterialsHolder->activeSelf());
    // Choosing a base narrows the grid to its slot and to rarities up to its own. Equal rarity can
    // be picked, lower rarity is shown locked, and the base carries a tick.
    EXPECT_EQ(Grid(), (std::vector<std::string>{"PRIVATE HELMET:tick", "CORPORAL HELMET", "COLONEL HELMET",
                                                "SERGEANT HELMET:lock"}))
        << "only helmets up to rare; the epic helmet and the gun are not offered";
    // The preview: one rarity up, same level, the rarity's highest level and the new stat.
    const ItemMergeResultEquipment& result = *Top()->itemResultEquipment.Get();
    const DataStats& stats = *store->Stats();
    EXPECT_FALSE(result.textDescription->gameObject().activeSelf());
    // Levels are stored from 0 and shown from 1, so level 6 reads 7. The two highest levels, 20
    // for rare and 30 for epic, are shown counting from 1 as well.
    EXPECT_EQ(result.txtLevel->text, "等级.7");
    EXPECT_EQ(result.txtCurrentLevel->text, "20");
    EXPECT_EQ(result.txtResultLevel->text, "30");
    EXPECT_EQ(result.txtStatType->text, "生命值");
    // Both stats use level 6, so the difference between them comes from the rarity alone.
    EXPECT_EQ(result.txtCurrentStat->text,
              std::to_string(stats.GetStatAmount(EquipmentType::Helmet, StatsType::HEALTH, Rarity::RARE, 6)));
    EXPECT_EQ(result.txtResultStat->text,
              std::to_string(stats.GetStatAmount(EquipmentType::Helmet, StatsType::HEALTH, Rarity::EPIC, 6)));
    EXPECT_EQ(result.imgBorder->sprite, "frame_epic");

    Tap("SERGEANT HELMET");
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"-", "-"})) << "a locked cell does nothing";
    Tap("CORPORAL HELMET");
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"CORPORAL HELMET", "-"}));
    EXPECT_EQ(Grid(), (std::vector<std::string>{"PRIVATE HELMET:tick", "CORPORAL HELMET:tick",
                                                "COLONEL HELMET", "SERGEANT HELMET:lock"}));
    {
        engine::LogCapture log;
        // The button takes the press and the merge itself refuses, with a message in the log,
        // because two materials are needed and one is chosen.
        EXPECT_TRUE(MergeButton());
        EXPECT_TRUE(log.ContainsSubstring("不能为空")) << "one material slot is still empty";
    }
    EXPECT_EQ(Stored().size(), 7u) << "a refused merge changes nothing";

    Tap("COLONEL HELMET");
    ASSERT_TRUE(MergeButton());
    // Seven items less two materials leaves five. The base is changed where it stands, so it stays
    // first in the owned order.
    EXPECT_EQ(Stored(),
              (std::vector<std::string>{"PRIVATE HELMET EPIC 6", "SERGEANT HELMET COMMON 3",
                                        "MAJOR HELMET EPIC 0", "UZI RARE 0", "CAPTAIN HELMET LEGENDARY 0"}))
        << "the base keeps its place and level; the materials are gone";
    EXPECT_EQ(BaseId(), "-") << "a merge clears the top";
    // Both epic helmets lead now, and PRIVATE HELMET comes first because it is earlier in the
    // owned list. The legendary helmet is still owned but not offered.
    EXPECT_EQ(Grid(), (std::vector<std::string>{"PRIVATE HELMET", "MAJOR HELMET", "UZI", "SERGEANT HELMET"}))
        << "back to the unfiltered grid";
}

// Legendary is the last rarity, so this is the highest merge there is and its result has to drop
// out of the grid.
TEST_F(MergeScreenTest, AMythicalMergesIntoALegendaryWhichIsNeverOfferedAsABase) {
    Own("LAZER GUN", EquipmentType::Weapon, Rarity::MYTHICAL, 4);
    Own("PISTOL", EquipmentType::Weapon, Rarity::MYTHICAL, 0);
    Own("SHOTGUN", EquipmentType::Weapon, Rarity::MYTHICAL, 9);
    OpenMerge();
    Tap("LAZER GUN");
    // The preview shows 50 for a legendary item, one more than the cap of 49 checked further down.
    EXPECT_EQ(Top()->itemResultEquipment->txtResultLevel->text, "50");
    EXPECT_EQ(Top()->itemResultEquipment->txtStatType->text, "攻击力");
    // The English game names the stat and the level in English.
    CommonConst::Instance().isChinesization = false;
    Top()->itemResultEquipment->Init(Top()->CurrentEquipment());
    // The language flag is shared by the whole game, so it goes back at once. The two texts below
    // were written by Init while it was off and stay in English until the next redraw.
    CommonConst::Instance().isChinesization = true;
    EXPECT_EQ(Top()->itemResultEquipment->txtStatType->text, "ATTACK");
    EXPECT_EQ(Top()->itemResultEquipment->txtLevel->text, "LV.5");
    Tap("PISTOL");
    Tap("SHOTGUN");
    ASSERT_TRUE(MergeButton());
    EXPECT_EQ(Stored(), (std::vector<std::string>{"LAZER GUN LEGENDARY 4"}));
    EXPECT_TRUE(Grid().empty()) << "a legendary item cannot be merged further";
    EXPECT_EQ(store->Stats()->GetLevelCap(store->ListAllEquipments[0]->Rarity), 49)
        << "its level cap follows the new rarity";
    // Filtering by its slot does not bring it back either.
    ASSERT_TRUE(Bot()->btnFilter->Click());
    ASSERT_TRUE(Bot()->btnFilterTypes[static_cast<int>(FilterType::WEAPON)]->btnChoose->Click());
    // The rule against legendary items must hold in the filtered view too, and not just in the
    // view that shows all slots.
    EXPECT_TRUE(Grid().empty());
}

// An equipped item is offered for merging but lives in its slot, not in the owned list. As a base
// it has to be written back to the slot; as a material it has to be cleared from there.
TEST_F(MergeScreenTest, AnEquippedBaseStaysEquippedAndAnEquippedMaterialEmptiesItsSlot) {
    Equip("MAJOR HELMET", EquipmentType::Helmet, Rarity::COMMON, 5);
    Own("PRIVATE HELMET", EquipmentType::Helmet, Rarity::COMMON, 0);
    Own("CORPORAL HELMET", EquipmentType::Helmet, Rarity::COMMON, 1);
    Equip("MAJOR ARMOR", EquipmentType::Armor, Rarity::RARE, 0);
    Own("PRIVATE ARMOR", EquipmentType::Armor, Rarity::RARE, 3);
    Own("CORPORAL ARMOR", EquipmentType::Armor, Rarity::RARE, 0);
    OpenMerge();
    // Tells whether the cell of an item shows the equipped mark. An id that no cell shows also
    // gives false.
    const auto equippedBadge = [&](const std::string& id) {
        for (const auto& ref : Bot()->listItemUiEquipment) {
            if (ref->bindedEquipment->Id == id)
                return ref->panelEquipped->activeSelf();
        }
        return false;
    };
    EXPECT_TRUE(equippedBadge("MAJOR HELMET"));
    EXPECT_FALSE(equippedBadge("PRIVATE HELMET"));

    // The equipped helmet as base.
    Tap("MAJOR HELMET");
    Tap("PRIVATE HELMET");
    Tap("CORPORAL HELMET");
    ASSERT_TRUE(MergeButton());
    // Read from the slot's saved record: the helmet went from common to rare and kept level 5. The
    // stored list below holds just the two armours, since the helmet never was in it and its
    // materials are gone.
    const EquipmentPtr helmet = store->GetCurrentEquippedEquipment(EquipmentType::Helmet);
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->Id, "MAJOR HELMET");
    EXPECT_EQ(helmet->Rarity, Rarity::RARE);
    EXPECT_EQ(helmet->CurrentLevel, 5);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"PRIVATE ARMOR RARE 3", "CORPORAL ARMOR RARE 0"}));

    // The equipped armour as a material.
    Tap("PRIVATE ARMOR");
    Tap("MAJOR ARMOR");
    Tap("CORPORAL ARMOR");
    ASSERT_TRUE(MergeButton());
    // The equipped armour was used up, so its slot must be empty. Otherwise the player would keep
    // an item that had already paid for the merge.
    EXPECT_EQ(store->GetCurrentEquippedEquipment(EquipmentType::Armor), nullptr);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"PRIVATE ARMOR EPIC 3"}));

    // Closing rebuilds the equipment screen: the raised helmet counts in the health total.
    const EquipSlotManager* slots = brain->UiEquipmentSystem_->equipSlotManager.Get();
    ASSERT_TRUE(Merge()->btnClose->Click());
    EXPECT_FALSE(Merge()->IsShow());
    // The slot behind the merge screen must show the helmet as rare at level 5. Its widgets were
    // filled before the merge, so without the rebuild on closing they would still show the common
    // one.
    EXPECT_EQ(slots->arrItemEquippedSlots[static_cast<int>(EquipmentType::Helmet)]->GetStat(),
              store->Stats()->GetStatAmount(EquipmentType::Helmet, StatsType::HEALTH, Rarity::RARE, 5));
    EXPECT_EQ(slots->arrItemEquippedSlots[static_cast<int>(EquipmentType::Armor)]->BindedEquipment, nullptr);
}

TEST_F(MergeScreenTest, TappingATickedCellDropsItAndTheTickedBaseClearsTheTop) {
    Own("PRIVATE BOOT", EquipmentType::Boot, Rarity::EPIC, 0);
    Own("CORPORAL BOOT", EquipmentType::Boot, Rarity::EPIC, 0);
    Own("SERGEANT BOOT", EquipmentType::Boot, Rarity::EPIC, 0);
    Own("PISTOL", EquipmentType::Weapon, Rarity::COMMON, 0);
    OpenMerge();
    // Kept to compare with the first cell at the end, after the grid has been refilled several
    // times.
    const ItemMergeEquipment* first = Bot()->listItemUiEquipment.front().Get();
    Tap("PRIVATE BOOT");
    Tap("CORPORAL BOOT");
    Tap("SERGEANT BOOT");
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"CORPORAL BOOT", "SERGEANT BOOT"}));
    Tap("CORPORAL BOOT");
    // Dropping the first material leaves a gap; the second one does not move up.
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"-", "SERGEANT BOOT"}));
    EXPECT_EQ(Grid(), (std::vector<std::string>{"PRIVATE BOOT:tick", "CORPORAL BOOT", "SERGEANT BOOT:tick"}));
    // The emptied slot hints at what it needs: the base's slot in the base's rarity colour.
    const ItemMergedMaterial& empty = *Top()->itemMergedMaterials[0].Get();
    EXPECT_TRUE(empty.imgBgType->gameObject().activeSelf());
    EXPECT_FALSE(empty.goItem->activeSelf());
    // Icon index 4 is EquipmentType::Boot, the slot of the base.
    EXPECT_EQ(empty.imgBgType->sprite, store->Catalogue()->dictEquipmentTypeIcons[4]);
    EXPECT_EQ(empty.imgBgType->color, RarityColour(brain->RarityEffect(), Rarity::EPIC));
    // A filled material slot's own button empties it; an empty one does nothing.
    ASSERT_TRUE(Top()->itemMergedMaterials[1]->btnClick->Click());
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"-", "-"}));
    // The press is accepted but has nothing to remove, and the base must stay chosen.
    ASSERT_TRUE(Top()->itemMergedMaterials[1]->btnClick->Click());
    EXPECT_EQ(BaseId(), "PRIVATE BOOT");
    // One material goes back in first, so that tapping the base shows the materials being cleared
    // along with it.
    Tap("SERGEANT BOOT");
    Tap("PRIVATE BOOT");
    EXPECT_EQ(BaseId(), "-");
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"-", "-"}));
    EXPECT_FALSE(Top()->mergeMaterialsHolder->activeSelf());
    // The common pistol is back, which shows that the narrowing by slot has been lifted too.
    EXPECT_EQ(Grid(), (std::vector<std::string>{"PRIVATE BOOT", "CORPORAL BOOT", "SERGEANT BOOT", "PISTOL"}))
        << "the whole grid again, nothing locked or ticked";
    EXPECT_EQ(Bot()->listItemUiEquipment.front().Get(), first) << "cells are reused across views";
    // The base view's own button clears the top too.
    Tap("PISTOL");
    ASSERT_TRUE(Top()->itemCurrentEquipment->btnOnClick->Click());
    EXPECT_EQ(BaseId(), "-");
    EXPECT_EQ(Grid().size(), 4u);
}

// Choosing a filter replaces the base's view with a normal one, in which no cell is locked or
// ticked although the top still holds its items. The cells no longer show what fits, so each tap
// has to be checked against the base.
TEST_F(MergeScreenTest, AfterAFilterChangeOnlyAnotherItemOfTheBasesSlotAndRarityIsAccepted) {
    Own("PRIVATE BACKPACK", EquipmentType::Backpack, Rarity::RARE, 0);
    Own("CORPORAL BACKPACK", EquipmentType::Backpack, Rarity::RARE, 0);
    Own("SERGEANT BACKPACK", EquipmentType::Backpack, Rarity::COMMON, 0);
    Own("MAJOR BACKPACK", EquipmentType::Backpack, Rarity::RARE, 0);
    Own("UZI", EquipmentType::Weapon, Rarity::RARE, 0);
    OpenMerge();
    Tap("PRIVATE BACKPACK");
    Tap("CORPORAL BACKPACK");
    // Opens the filter panel, picks a filter and checks that the panel closes again. A failed
    // assertion leaves this lambda, not the test.
    const auto choose = [&](FilterType filter) {
        ASSERT_TRUE(Bot()->btnFilter->Click());
        ASSERT_TRUE(Bot()->filterChoices->activeSelf());
        ASSERT_TRUE(Bot()->btnFilterTypes[static_cast<int>(filter)]->btnChoose->Click());
        EXPECT_FALSE(Bot()->filterChoices->activeSelf());
        EXPECT_EQ(Bot()->currentFilterType, filter);
    };
    choose(FilterType::WEAPON);
    EXPECT_EQ(Grid(), (std::vector<std::string>{"UZI"}));
    Tap("UZI");
    // The UZI is rare like the base but a weapon, so it fails on the slot alone.
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"CORPORAL BACKPACK", "-"})) << "another slot";
    choose(FilterType::BACKPACK);
    // The three rare backpacks in owned order, then the common one. The base and the chosen
    // material are listed like the rest.
    EXPECT_EQ(Grid(), (std::vector<std::string>{"PRIVATE BACKPACK", "CORPORAL BACKPACK", "MAJOR BACKPACK",
                                                "SERGEANT BACKPACK"}))
        << "the normal view: nothing locked or ticked";
    Tap("SERGEANT BACKPACK");
    // In the base's own view this tap would drop the ticked material. Here it is refused and the
    // material stays, so the item can't fill both slots either.
    Tap("CORPORAL BACKPACK");
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"CORPORAL BACKPACK", "-"}))
        << "another rarity, or an item already in a material slot";
    // The filter button shows the current filter's icon, and the panel marks it.
    ASSERT_TRUE(Bot()->btnFilter->Click());
    // Exactly one icon is on and exactly one choice has the marked background: sprite 1 for the
    // current filter, sprite 0 for the others.
    for (int i = 0; i < kFilterTypeCount; ++i) {
        EXPECT_EQ(Bot()->arrFilterIcons[i]->activeSelf(), i == static_cast<int>(FilterType::BACKPACK)) << i;
        EXPECT_EQ(
            Bot()->btnFilterTypes[i]->imgBackground->sprite,
            Bot()->btnFilterTypes[i]->spriteBackground[i == static_cast<int>(FilterType::BACKPACK) ? 1 : 0]);
    }
    ASSERT_TRUE(Bot()->btnFilterClose->Click());
    EXPECT_FALSE(Bot()->filterChoices->activeSelf());
    // Merge-all offers nothing.
    const std::vector<std::string> before = Stored();
    // The press is taken, but neither the saved list nor the chosen items change.
    ASSERT_TRUE(Bot()->btnMergeAll->Click());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"CORPORAL BACKPACK", "-"}));
    Tap("MAJOR BACKPACK");
    // The third rare backpack matches in slot and rarity, so it goes into the free second place.
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"CORPORAL BACKPACK", "MAJOR BACKPACK"}));
    // The base itself clears the top.
    choose(FilterType::ALL);
    Tap("PRIVATE BACKPACK");
    EXPECT_EQ(BaseId(), "-");
    EXPECT_EQ(MaterialIds(), (std::vector<std::string>{"-", "-"}));
    // Reopening starts over with the filter back to all.
    choose(FilterType::HELMET);
    // Closed while the helmet filter is on, so the reopened screen would show no backpacks if the
    // filter were kept. Nothing was merged in this test, and all five items are offered again.
    ASSERT_TRUE(Merge()->btnClose->Click());
    ASSERT_TRUE(brain->UiEquipmentSystem_->inventoryManager->btnMerge->Click());
    EXPECT_EQ(Bot()->currentFilterType, FilterType::ALL);
    EXPECT_EQ(Grid().size(), 5u);
}

}  // namespace
