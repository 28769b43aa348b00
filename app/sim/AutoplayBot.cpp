#include "app/sim/AutoplayBot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/AIManager.h"

namespace sim {

glm::vec2 AutoplayBot::Steer() {
    // Slow circles while zombies come to him; when the nearest one stays far (held up behind an
    // obstacle, zombies do not path-find), walk towards it and veer a little so walls are slid
    // along rather than pushed against.
    const float a = static_cast<float>(m_frames) * 0.01f;
    glm::vec2 circle{0.35f * std::cos(a), 0.35f * std::sin(a)};
    const game::PlayerStateMachine* soldier = game::PlayerStateMachine::Instance();
    const game::AIManager* enemies = game::AIManager::Instance();
    if (soldier == nullptr || enemies == nullptr)
        return circle;
    const glm::vec3 me = soldier->transform().position();
    float best = 1e9f;
    glm::vec3 target{0.0f};
    for (const auto& e : enemies->Enemy) {
        if (!e)
            continue;
        const glm::vec3 p = e->transform().position();
        const float d = glm::length(glm::vec2(p.x - me.x, p.z - me.z));
        if (d < best) {
            best = d;
            target = p;
        }
    }
    if (best > 9.0f && best < 1e8f) {
        glm::vec2 to = glm::normalize(glm::vec2(target.x - me.x, target.z - me.z));
        const glm::vec2 side{-to.y, to.x};
        return 0.85f * to + 0.3f * std::sin(a * 3.0f) * side;
    }
    return circle;
}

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
            // The level's joystick, looked up once per level rather than every frame.
            if (!m_joystick)
                m_joystick = engine.scenes().FindObjectOfType<engine::VirtualJoystick>();
            if (engine::VirtualJoystick* stick = m_joystick.Get()) {
                const glm::vec2 axes = Steer();
                stick->SetAxes(axes.x, axes.y);
            }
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
