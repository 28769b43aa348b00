/*
 * Checks the pop-ups placed in the booted main scene: the name pop-up is known to the controller,
 * wired and hidden, and the connection check stays silent while its remote switch is off.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/ui/PopupNoInternet.h"
#include "game/ui/UiPopupUsername.h"

namespace {

class PlacedPopupsTest : public ui_testing::ScreenFixture {};

TEST_F(PlacedPopupsTest, TheMainSceneHoldsTheNamePopUpHiddenAndAQuietConnectionCheck) {
    auto* name = dynamic_cast<game::UiPopupUsername*>(ui->uiPopupUsername.Get());
    ASSERT_NE(name, nullptr) << "the controller knows the pop-up";
    EXPECT_FALSE(name->gameObject().activeSelf()) << "opening it is the scene's own business";
    ASSERT_TRUE(name->okButton);
    ASSERT_TRUE(name->display);
    ASSERT_TRUE(name->txtNotice);

    auto* check = eng->scenes().FindObjectOfType<game::PopupNoInternet>();
    ASSERT_NE(check, nullptr);
    ASSERT_GT(check->transform().childCount(), 0);
    engine::GameObject& panel = check->transform().GetChild(0)->gameObject();
    // Eleven seconds at 60 frames each, to give the check time to come round again after its first
    // look.
    Frames(11 * 60);
    EXPECT_FALSE(panel.activeSelf()) << "the shipped remote switch is off";
    EXPECT_EQ(engine::GameTime().timeScale(), 1.0f);
}

}  // namespace
