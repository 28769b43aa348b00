/*
 * Walks the soldier on and off a bunker node's pad and checks the build marker, the TutNode child
 * of each empty node. Standing on the pad hides the marker's text and image for as long as the
 * soldier stays, while building a turret switches the whole marker object off. Frames must run
 * after each move, because the marker follows the soldier's contact with the pad.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bunker/BunkerFixture.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/UITutNode.h"

namespace {

class BuildMarkerTest : public bunker_test::BunkerFixture {
protected:
    // Gives null when the node, its TutNode child or the marker component is missing, so callers
    // can assert on a single pointer.
    game::UITutNode* MarkerOf(const std::string& node) const {
        engine::GameObject* n = Find(node);
        engine::Transform* t = n ? n->transform().Find("TutNode") : nullptr;
        return t ? t->gameObject().GetComponent<game::UITutNode>() : nullptr;
    }
};

TEST_F(BuildMarkerTest, EveryEmptyNodeIsMarkedTheMarkStepsAsideUnderTheSoldierAndGoesOnceBuilt) {
    EnterBunker();
    for (const char* node : {"Node0A", "Node0B", "Node1A", "Node2A", "Node2B"}) {
        game::UITutNode* marker = MarkerOf(node);
        ASSERT_NE(marker, nullptr) << node;
        EXPECT_EQ(marker->m_Node.Get(), FindOn<game::Node>(node)) << node;
    }
    game::UITutNode* marker = MarkerOf("Node0B");
    ASSERT_TRUE(marker->gameObject().activeInHierarchy());
    ASSERT_TRUE(marker->m_Text->enabled());

    PutSoldierAt({0, 0.05f, 5});  // on the node's pad
    Frames(2);
    EXPECT_FALSE(marker->m_Text->enabled());
    EXPECT_FALSE(marker->image->enabled());
    EXPECT_TRUE(MarkerOf("Node0A")->m_Text->enabled()) << "the other node's mark stays";

    PutSoldierAt({2, 0.05f, -2});
    Frames(2);
    EXPECT_TRUE(marker->m_Text->enabled());

    // The gold is set before the soldier steps on the pad, so that the shop's button can complete
    // the purchase.
    game::PlayerDataManager::SetGold(120);
    PutSoldierAt({0, 0.05f, 5});
    Frames(4);  // the contact of a body moved in one jump takes a few steps to settle
    ASSERT_TRUE(Find("ShopTurret")->activeSelf()) << "the node's shop opens as before";
    Click("BtnMachine");
    ASSERT_NE(FindOn<game::Node>("Node0B")->Tower(), nullptr);
    Frames(2);
    EXPECT_FALSE(marker->gameObject().activeSelf()) << "a node with a turret needs no mark";
    // Stepping off the pad brought the mark back earlier. With a turret standing it must stay off.
    PutSoldierAt({2, 0.05f, -2});
    Frames(2);
    EXPECT_FALSE(marker->gameObject().activeSelf()) << "gone for good";
}

}  // namespace
