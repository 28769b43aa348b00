/*
 * Checks what the end-of-level loot view shows and what it adds to the player's stock. The shared
 * check notes gold and blueprints, ends a level, waits for the view, then compares its cells and
 * the new totals with the amounts set on the view itself, so retuned rewards do not break it. A
 * separate test fills one blueprint cell many times without playing a level, to check the draw
 * among the kinds in its list.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/ui/ItemLootEndgame.h"
#include "game/ui/UiLootEndgame.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiWin.h"

namespace {

using game::EquipmentDataManager;
using game::PlayerDataManager;
using game::ResourceType;

class LootEndgameTest : public ui_testing::ScreenFixture {
protected:
    // Adds up the stock of the kinds numbered 0 to kResourceTypeCount - 1, so a grant is noticed
    // whichever kind it went to.
    static int Blueprints() {
        int total = 0;
        for (int kind = 0; kind < game::kResourceTypeCount; ++kind)
            total += EquipmentDataManager::Instance()->GetResource(static_cast<ResourceType>(kind)).quantity;
        return total;
    }
    // A path that leads nowhere counts as not shown, just like an object with an inactive
    // ancestor.
    bool Shown(const std::string& path) const {
        engine::Transform* t = root->transform().Find(path);
        return t && t->gameObject().activeInHierarchy();
    }
    // The path must lead to an object that has a Text.
    std::string Text(const std::string& path) const {
        return root->transform().Find(path)->gameObject().GetComponent<engine::Text>()->text;
    }
    void EndLevelAndCheckTheLoot(bool win);
};

// Ends a level won or lost and checks the loot view of its end screen.
void LootEndgameTest::EndLevelAndCheckTheLoot(bool win) {
    const std::string view = std::string(win ? "UiWin" : "UiLose") + "/UiLootEndgame";
    // Both totals are read before the level ends, since the loot has been granted by the time the
    // view is checked.
    const int goldBefore = PlayerDataManager::GetGold();
    const int blueprintsBefore = Blueprints();
    ASSERT_TRUE(win ? WinLevel() : LoseLevel());
    ASSERT_TRUE(RunUntil(180, [&] { return Shown(view); }));

    auto* loot = root->transform().Find(view)->gameObject().GetComponent<game::UiLootEndgame>();
    ASSERT_NE(loot, nullptr);
    const int gold = win ? loot->winBaseGold : loot->loseGold;
    const int designs = win ? loot->winDesignQuantity : loot->loseDesignQuantity;
    ASSERT_GT(gold, 0);
    ASSERT_GT(designs, 0);
    // Exactly one of the two button groups may be visible, the one that matches the result.
    EXPECT_EQ(Shown(view + "/WinBtnGroup"), win);
    EXPECT_EQ(Shown(view + "/LostBtnGroup"), !win);

    // The gold cell: the coin, no frame, no blueprint.
    EXPECT_EQ(Text(view + "/Cells/CellGold/TxtQuantity"), "X" + std::to_string(gold));
    EXPECT_TRUE(Shown(view + "/Cells/CellGold/IconGold"));
    EXPECT_FALSE(Shown(view + "/Cells/CellGold/ImgBorder"));
    EXPECT_FALSE(Shown(view + "/Cells/CellGold/ImgIcon"));
    // The blueprint cell: the drawn kind's picture, no frame, no coin.
    game::ItemLootEndgame* design = loot->arrItemLoot[1].Get();
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->Granted(), game::LootType::DESIGN);
    EXPECT_EQ(Text(view + "/Cells/CellDesign/TxtQuantity"), "X" + std::to_string(designs));
    EXPECT_TRUE(Shown(view + "/Cells/CellDesign/ImgIcon"));
    EXPECT_FALSE(Shown(view + "/Cells/CellDesign/ImgBorder"));
    EXPECT_FALSE(Shown(view + "/Cells/CellDesign/IconGold"));
    // Indexed by the numeric value of ResourceType, so the names must stay in the order of that
    // enum.
    static const char* const kIcons[] = {"icon_blueprint_weapon", "icon_blueprint_backpack",
                                         "icon_blueprint_helmet", "icon_blueprint_armor",
                                         "icon_blueprint_boot"};
    EXPECT_EQ(design->imgIcon->sprite, kIcons[static_cast<int>(design->GrantedKind())]);

    EXPECT_EQ(PlayerDataManager::GetGold() - goldBefore, gold);
    EXPECT_EQ(Blueprints() - blueprintsBefore, designs) << "all of it to one kind";
    // Compares the stock itself rather than a difference, which holds because the player starts
    // with none of this kind.
    EXPECT_EQ(EquipmentDataManager::Instance()->GetResource(design->GrantedKind()).quantity, designs);
}

TEST_F(LootEndgameTest, AWinShowsTheWinLayoutAndGrantsTheWinLoot) {
    EndLevelAndCheckTheLoot(true);
}

TEST_F(LootEndgameTest, ALossShowsTheLoseLayoutAndGrantsTheConsolationLoot) {
    EndLevelAndCheckTheLoot(false);
}

TEST_F(LootEndgameTest, ABlueprintCellDrawsItsKindFromItsListAndAddsTheWholeQuantity) {
    engine::GameObject* object =
        root->transform().Find("UiWin/UiLootEndgame/Cells/CellDesign")
            ? &root->transform().Find("UiWin/UiLootEndgame/Cells/CellDesign")->gameObject()
            : nullptr;
    ASSERT_NE(object, nullptr);
    auto* cell = object->GetComponent<game::ItemLootEndgame>();
    // Narrowing the list to two kinds makes a draw from outside it visible.
    cell->arrResource = {ResourceType::Blueprint_Helmet, ResourceType::Blueprint_Boot};
    int helmets = 0, boots = 0;
    for (int fill = 0; fill < 20; ++fill) {
        cell->Init(game::LootType::DESIGN, 3);
        (cell->GrantedKind() == ResourceType::Blueprint_Helmet ? helmets : boots) += 3;
        // The tally above counts anything but a helmet as boots, so a third kind has to stop the
        // test here.
        ASSERT_TRUE(cell->GrantedKind() == ResourceType::Blueprint_Helmet ||
                    cell->GrantedKind() == ResourceType::Blueprint_Boot);
    }
    EXPECT_EQ(EquipmentDataManager::Instance()->GetResource(ResourceType::Blueprint_Helmet).quantity,
              helmets);
    EXPECT_EQ(EquipmentDataManager::Instance()->GetResource(ResourceType::Blueprint_Boot).quantity, boots);
    // If both kinds are equally likely, twenty draws give just one of them about once in 500,000
    // runs.
    EXPECT_GT(helmets, 0) << "both kinds come up over twenty draws";
    EXPECT_GT(boots, 0);
    // Twenty fills of 3 make 60; a larger or smaller sum would mean that a fill added something
    // else or went to a kind outside the list.
    EXPECT_EQ(Blueprints(), 60);
}

}  // namespace
