/*
 * Checks buttons, input fields, scrollbars and images, both by direct calls and by simulated
 * pointer, touch and keyboard input. Fed input takes effect when a frame runs: the event system
 * then finds the control under the pointer and presses, clicks or focuses it. Results come back
 * through listeners that count calls or collect values, so a test can also see that nothing was
 * sent.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/UiEventSystem.h"

namespace {

class UiControlsTest : public ui_test::UiFixture {
protected:
    // The member named engine hides the namespace in plain expressions, but a name before :: is
    // looked up among namespaces and types alone, so both uses work here.
    engine::Input& input = engine.AddSubsystem<engine::Input>();
    engine::UiEventSystem& events = engine.AddSubsystem<engine::UiEventSystem>(engine);
    void Frame() { engine.Frame(1.0 / 60); }
};

struct Counter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST_F(UiControlsTest, ListenersAreAddedOnceAndRemovedByIdentity) {
    auto* go = MakeBox("B", MakeCanvas("C"), {0, 0}, {10, 10});
    auto* button = go->AddComponent<engine::Button>();
    Counter a, b;
    button->onClick.Add(&a, &Counter::OnClick);
    // The same object and method again: the first click must count once for a, not twice.
    button->onClick.Add(&a, &Counter::OnClick);
    button->onClick.Add(&b, &Counter::OnClick);
    EXPECT_TRUE(button->Click());
    button->onClick.Remove(&a, &Counter::OnClick);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(a.clicks, 1);
    // b hears both clicks, and a just the one before its removal.
    EXPECT_EQ(b.clicks, 2);
}

TEST_F(UiControlsTest, AGroupThatIsNotInteractableLocksTheButtonsBelowIt) {
    auto* panel = MakeBox("Panel", MakeCanvas("C"), {0, 0}, {100, 100});
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* button = MakeBox("B", panel, {0, 0}, {10, 10})->AddComponent<engine::Button>();
    Counter c;
    button->onClick.Add(&c, &Counter::OnClick);
    // The lock takes effect at once, and the refused click must not reach the listener, hence the
    // single count below.
    group->interactable = false;
    EXPECT_FALSE(button->Click());
    group->interactable = true;
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(UiControlsTest, PointerPressAndReleaseOverTheSameButtonClicksIt) {
    auto* canvas = MakeCanvas("C");
    auto* go = MakeBox("Play", canvas, {100, 100}, {200, 100});
    auto* button = go->AddComponent<engine::Button>();
    MakeBox("Other", canvas, {500, 100}, {200, 100});
    Counter c;
    button->onClick.Add(&c, &Counter::OnClick);

    input.FeedPointerPosition({150, 150});
    input.FeedPrimaryButton(true);
    Frame();
    // A press just remembers the button. The click waits for the release.
    EXPECT_EQ(events.pressedButton(), button);
    input.FeedPrimaryButton(false);
    Frame();
    EXPECT_EQ(c.clicks, 1);

    // Released somewhere else: no click.
    input.FeedPrimaryButton(true);
    Frame();
    // This point lies on the "Other" box, so the release hits a graphic that isn't the pressed
    // button.
    input.FeedPointerPosition({600, 150});
    input.FeedPrimaryButton(false);
    Frame();
    EXPECT_EQ(c.clicks, 1);

    // A tap (touch down and up between two frames) over the button.
    input.FeedTouchDown(0, {150, 150});
    input.FeedTouchUp(0, {150, 150});
    Frame();
    Frame();
    EXPECT_EQ(c.clicks, 2);
}

TEST_F(UiControlsTest, InputFieldCountsCharactersNotBytesAndEndsEditOnSubmit) {
    auto* go = MakeBox("Name", MakeCanvas("C"), {0, 0}, {400, 80});
    auto* field = go->AddComponent<engine::InputField>();
    field->characterLimit = 4;
    std::vector<std::string> ended;
    // A lambda can't be compared with another, so the address of ended serves as this listener's
    // identity.
    field->onEndEdit.Add(engine::ListenerKey::Of(&ended), [&](const std::string& s) { ended.push_back(s); });

    input.FeedPointerPosition({10, 10});
    input.FeedPrimaryButton(true);
    input.FeedPrimaryButton(false);
    Frame();  // the tap focuses the field after Update
    ASSERT_TRUE(field->isFocused());
    // The newline submits, so "cd" is left out. The four characters before it fill the limit
    // although they take eight bytes in UTF-8.
    input.FeedText("僵尸ab\ncd");
    Frame();
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "僵尸ab");

    field->ActivateInputField();
    // The two backspaces remove "b" and "a", which makes room for the X.
    field->ProcessTyping("\b\bX");
    EXPECT_EQ(field->text, "僵尸X");
    field->SetText("第一\n第二第三");  // one line, four characters
    EXPECT_EQ(field->text, "第一第二");
    field->DeactivateInputField();
    // Leaving the field by code reports the text just as submitting does.
    EXPECT_EQ(ended.back(), "第一第二");
}

TEST_F(UiControlsTest, ScrollbarClampsSnapsAndNotifiesOnChange) {
    auto* bar = MakeBox("S", MakeCanvas("C"), {0, 0}, {20, 400})->AddComponent<engine::Scrollbar>();
    std::vector<float> seen;
    bar->onValueChanged.Add(engine::ListenerKey::Of(&seen), [&](float v) { seen.push_back(v); });
    bar->SetValue(1.7f);
    bar->SetValue(1.0f);  // unchanged: no call
    bar->numberOfSteps = 5;
    // Five steps put the stops at 0, 0.25, 0.5, 0.75 and 1, and 0.3 is nearest to 0.25. Setting
    // numberOfSteps adds no entry, as 1 is already a stop.
    bar->SetValue(0.3f);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.25f}));
}

TEST_F(UiControlsTest, SetNativeSizeTakesTheSpriteSizeEvenWhenStretched) {
    engine::SpriteTable::Instance().Set("icon_gold", {64, 48});
    auto* go = MakeBox("Icon", MakeCanvas("C"), {0, 0}, {10, 10});
    auto* image = go->GetComponent<engine::Image>();
    auto* rt = go->GetComponent<engine::RectTransform>();
    image->sprite = "icon_gold";
    // Writing 64 into sizeDelta alone would now give a width of 540 + 64, so the anchor span has
    // to be accounted for.
    rt->anchorMax = {0.5f, 0.0f};  // spans half the canvas width
    ASSERT_TRUE(image->SetNativeSize());
    EXPECT_EQ(rt->ScreenRect().size, glm::vec2(64, 48));

    // The capture has to exist before the failing call to see its message. A failed call leaves
    // the size as it was.
    engine::LogCapture capture;
    image->sprite = "missing";
    EXPECT_FALSE(image->SetNativeSize());
    EXPECT_TRUE(capture.ContainsSubstring("sprite 'missing' is not in the sprite size table"));
    EXPECT_EQ(rt->ScreenRect().size, glm::vec2(64, 48));
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount, 1.0f);
}

}  // namespace
