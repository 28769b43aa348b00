#include "game/ui/PopupRateGame.h"

#include "engine/core/Signal.h"
#include "game/ui/UiSound.h"

namespace game {

void PopupRateGame::Awake() {
    for (std::size_t i = 0; i < listBtnStar.size(); ++i) {
        if (engine::Button* button = listBtnStar[i].Get()) {
            const int stars = static_cast<int>(i) + 1;
            button->onClick.Add(engine::ListenerKey::Of(this, stars), [this, stars] { OnClickStar(stars); });
        }
    }
    if (btnNoThanks)
        btnNoThanks->onClick.Add(this, &PopupRateGame::Hide);
}

void PopupRateGame::OnDestroy() {
    for (auto& ref : listBtnStar) {
        if (engine::Button* button = ref.Get())
            button->onClick.RemoveAll(this);
    }
    if (engine::Button* button = btnNoThanks.Get())
        button->onClick.RemoveAll(this);
}

void PopupRateGame::Show(bool _isShown, bool isHideMain) {
    if (_isShown && !isShow)
        star = 0;
    UICanvas::Show(_isShown, isHideMain);
}

void PopupRateGame::OnClickStar(int index) {
    star = index;
    Show(false);
    UiSound::Click();
}

void PopupRateGame::Hide() {
    Show(false);
    UiSound::Click();
}

}  // namespace game
