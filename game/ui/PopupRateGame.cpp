/*
 * Runs the star prompt: Show resets it to no stars with no-thanks offered, a star click swaps that
 * button for confirm, and either button closes the prompt. The count kept in star decides how
 * Confirm closes it. Listeners added in Awake are taken off in OnDestroy.
 */
#include "game/ui/PopupRateGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {
void SetShown(const engine::SceneRef<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get())
        b->gameObject().SetActive(shown);
}
}  // namespace

void PopupRateGame::Awake() {
    for (std::size_t i = 0; i < listBtnStar.size(); ++i) {
        if (engine::Button* button = listBtnStar[i].Get()) {
            const int stars = static_cast<int>(i) + 1;
            // The number is captured by value, so each button keeps its own: index 0 chooses 1
            // star, index 4 chooses 5.
            button->onClick.Add(engine::ListenerKey::Of(this, stars), [this, stars] { OnClickStar(stars); });
        }
    }
    if (btnConfirm)
        btnConfirm->onClick.Add(this, &PopupRateGame::Confirm);
    if (btnNoThanks)
        btnNoThanks->onClick.Add(this, &PopupRateGame::Hide);
    FillStars(0);
}

void PopupRateGame::OnDestroy() {
    for (auto& ref : listBtnStar) {
        if (engine::Button* button = ref.Get())
            button->onClick.RemoveAll(this);
    }
    for (auto* ref : {&btnConfirm, &btnNoThanks}) {
        if (engine::Button* button = ref->Get())
            button->onClick.RemoveAll(this);
    }
}

void PopupRateGame::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    if (!_isShown)
        return;
    // The choice of an earlier showing must not carry over, or Confirm would act on it.
    star = 0;
    FillStars(0);
    SetShown(btnConfirm, false);
    SetShown(btnNoThanks, true);
}

void PopupRateGame::FillStars(int count) {
    for (std::size_t i = 0; i < listImgStar.size(); ++i) {
        engine::Image* image = listImgStar[i].Get();
        if (image == nullptr)
            continue;
        const bool full = static_cast<int>(i) < count;
        const std::size_t look = full ? 1 : 0;
        // A short list or an empty name leaves the sprite as it is; the tint below still tells
        // full from empty. A count of 3 fills images 0 to 2.
        if (look < listSprStar.size() && !listSprStar[look].empty())
            image->sprite = listSprStar[look];
        image->color = full ? kFullStar : kEmptyStar;
    }
}

void PopupRateGame::OnClickStar(int index) {
    star = index;
    FillStars(index);
    UiSound::Click();
    SetShown(btnConfirm, true);
    SetShown(btnNoThanks, false);
}

void PopupRateGame::Confirm() {
    // Hide plays the click itself and CloseAfterAFrame plays its own, so no sound is added here.
    if (star < 5) {
        Hide();
        return;
    }
    StartRoutine(CloseAfterAFrame());
}

engine::Routine PopupRateGame::CloseAfterAFrame() {
    co_await engine::NextFrame();
    UiSound::Click();
    Show(false);
}

void PopupRateGame::Hide() {
    Show(false);
    UiSound::Click();
}

}  // namespace game
