#include "app/sim/AutoplayBot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace sim {

void AutoplayBot::Step(engine::Engine& engine) {
    ++m_frames;
    game::GameManager* gm = game::GameManager::Instance();
    engine::Input* input = engine::Input::Current();
    if (gm == nullptr || input == nullptr || gm->IsLevelLoading || gm->GetLevelManager() == nullptr)
        return;
    const auto state = gm->GameStateController()->CurrentGameState;
    const double now = engine.time().unscaledTime();
    if (static_cast<int>(state) != m_lastState) {
        m_lastState = static_cast<int>(state);
        m_stateSince = now;
    }
    if (m_touchPending) {
        input->FeedPrimaryButton(false);
        m_touchPending = false;
    }
    switch (state) {
        case game::GameState::LOBBY:
            if (now - m_stateSince < 0.5)
                return;  // the lobby has a moment to show
            gm->StartLevel();
            ++m_stats.levelsStarted;
            input->FeedPrimaryButton(true);  // the first touch starts the waves
            m_touchPending = true;
            break;
        case game::GameState::IN_GAME: {
            const float a = static_cast<float>(m_frames) * 0.01f;
            // The level's joystick, looked up once per level rather than every frame.
            if (!m_joystick)
                m_joystick = engine.scenes().FindObjectOfType<engine::VirtualJoystick>();
            if (engine::VirtualJoystick* stick = m_joystick.Get())
                stick->SetAxes(0.35f * std::cos(a), 0.35f * std::sin(a));
            break;
        }
        case game::GameState::END_GAME:
            if (now - m_stateSince < kResultPause)
                return;
            if (gm->GetLevelManager()->Result == game::LevelResult::Win) {
                ++m_stats.wins;
            } else {
                ++m_stats.losses;
            }
            engine.time().SetTimeScale(1);
            gm->LoadLevel();  // collect (the record already moved on) or retry
            break;
        case game::GameState::TYCOON:
            break;
    }
}

}  // namespace sim
