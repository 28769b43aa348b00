#include "app/sim/BackKey.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycast.h"
#include "game/core/GameManager.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"

namespace sim {

namespace {
// The last shown screen below `t` in draw order (later siblings are drawn over earlier ones).
void FindTop(const engine::Transform& t, const game::UiController& ui, game::UICanvas*& top) {
    if (!t.gameObject().activeInHierarchy())
        return;
    if (auto* screen = t.gameObject().GetComponent<game::UICanvas>();
        screen != nullptr && screen->IsShow() && screen != ui.uiMainLobby.Get() && screen != ui.uiTop.Get())
        top = screen;
    for (const engine::Transform* child : t.children())
        FindTop(*child, ui, top);
}
}  // namespace

void AnswerBackKey(engine::Engine& engine) {
    const engine::Input* input = engine.GetSubsystem<engine::Input>();
    if (input == nullptr || !input->GetKeyDown(engine::Key::Escape))
        return;
    const game::GameManager* gm = game::GameManager::Instance();
    const game::UiController* ui = game::UiController::Instance();
    if (gm == nullptr || ui == nullptr ||
        gm->GameStateController()->CurrentGameState != game::GameState::LOBBY)
        return;
    // The screen in front: the one the player sees in the middle of the screen (a pop-up over a
    // screen that lets taps through there is in front of it), else the last one drawn.
    game::UICanvas* top = nullptr;
    if (const engine::Graphic* middle =
            engine::RaycastInterface(engine.scenes(), input->screenSize() * 0.5f)) {
        auto* screen = middle->gameObject().GetComponentInParent<game::UICanvas>();
        if (screen != nullptr && screen->IsShow() && screen != ui->uiMainLobby.Get() &&
            screen != ui->uiTop.Get())
            top = screen;
    }
    if (top == nullptr) {
        for (const engine::Canvas* canvas : engine::CanvasesInDrawOrder(engine.scenes()))
            FindTop(canvas->transform(), *ui, top);
    }
    if (top != nullptr)
        top->OnBackPressed();
}

}  // namespace sim
