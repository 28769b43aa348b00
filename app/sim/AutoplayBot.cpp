#include "app/sim/AutoplayBot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameManager.h"
#include "game/core/ItemsLevelManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/AIManager.h"
#include "game/skills/SkillUISystem.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiWin.h"

namespace sim {

namespace {
glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// Mostly along `direction`, swaying sideways with `phase`, so that a wall in the way is slid
// along rather than pushed against.
glm::vec2 Swaying(glm::vec2 direction, float phase) {
    return 0.85f * direction + 0.3f * std::sin(phase) * glm::vec2{-direction.y, direction.x};
}
}  // namespace

glm::vec2 AutoplayBot::Steer() {
    const float a = static_cast<float>(m_frames) * 0.01f;
    const glm::vec2 circle{0.35f * std::cos(a), 0.35f * std::sin(a)};
    const game::PlayerStateMachine* soldier = game::PlayerStateMachine::Instance();
    const game::AIManager* enemies = game::AIManager::Instance();
    if (soldier == nullptr || enemies == nullptr)
        return circle;
    const glm::vec2 me = Flat(soldier->transform().position());
    // The zombies within reach push him away, the closest hardest.
    glm::vec2 away{0.0f};
    float nearest = 1e9f;
    glm::vec2 nearestAt{0.0f};
    for (const auto& e : enemies->Enemy) {
        if (!e)
            continue;
        const glm::vec2 p = Flat(e->transform().position());
        const float d = glm::length(p - me);
        if (d < nearest) {
            nearest = d;
            nearestAt = p;
        }
        if (d < kDangerRadius && d > 1e-3f)
            away += (me - p) / d * (1.0f - d / kDangerRadius);
    }
    const bool anyZombie = nearest < 1e8f;
    // Zombies do not path-find. When none has died for a while, the nearest may stand where shots
    // cannot reach it (behind an obstacle, or keeping its distance while he backs into a wall):
    // go and get it.
    if (m_hunting && anyZombie) {
        // Round it: mostly sideways, the side changing every few seconds, edging closer.
        const glm::vec2 to = glm::normalize(nearestAt - me);
        const float side = std::fmod(a, 4.0f) < 2.0f ? 1.0f : -1.0f;
        return 0.4f * to + side * glm::vec2{-to.y, to.x};
    }
    if (glm::length(away) > 1e-3f)
        return Swaying(glm::normalize(away), a * 3.0f);
    // Loot lying near, the closest first.
    if (const game::ItemsLevelManager* items = game::ItemsLevelManager::Instance()) {
        float best = kLootReach;
        glm::vec2 target{0.0f};
        for (const auto& item : items->ItemPickups) {
            if (!item || !item->gameObject().activeInHierarchy())
                continue;
            const glm::vec2 p = Flat(item->transform().position());
            const float d = glm::length(p - me);
            if (d < best && d > 0.5f) {
                best = d;
                target = p;
            }
        }
        if (best < kLootReach)
            return glm::normalize(target - me);
    }
    // One held up far away is fetched.
    if (anyZombie && nearest > kSeekDistance)
        return Swaying(glm::normalize(nearestAt - me), a * 3.0f);
    // Slow circles while they come to him.
    return circle;
}

void AutoplayBot::TrackKills(engine::Engine& engine) {
    const game::AIManager* enemies = game::AIManager::Instance();
    const int alive = enemies ? enemies->NumberOfEnemyRemaining : 0;
    const double now = engine.time().time();
    if (alive < m_lastAlive || alive == 0 || now < m_lastKillAt)
        m_lastKillAt = now;
    m_lastAlive = alive;
    const double quiet = now - m_lastKillAt;
    // Hunting for one stall period, then back to normal play for the next.
    m_hunting = quiet >= kStallSeconds && std::fmod(quiet, 2 * kStallSeconds) >= kStallSeconds;
}

void AutoplayBot::UseSkills(engine::Engine& engine) {
    const game::AIManager* enemies = game::AIManager::Instance();
    const double now = engine.time().unscaledTime();
    if (enemies == nullptr || enemies->NumberOfEnemyRemaining < kSkillCrowd ||
        now - m_lastSkillAt < kSkillGap)
        return;
    if (!m_skills)
        m_skills = engine.scenes().FindObjectOfType<game::SkillUISystem>();
    game::SkillUISystem* row = m_skills.Get();
    if (row == nullptr)
        return;
    for (const auto& b : row->buttonSkills) {
        if (row->IsReady(b.skillType) && b.m_Button->Click()) {
            m_lastSkillAt = now;
            ++m_stats.skillsPressed;
            return;
        }
    }
}

void AutoplayBot::OnResultScreen(engine::Engine& engine, double secondsShown) {
    game::GameManager* gm = game::GameManager::Instance();
    const game::UiController* screens = game::UiController::Instance();
    const bool won = gm->GetLevelManager()->Result == game::LevelResult::Win;
    if (won) {
        game::UiWin* win = screens ? screens->Win() : nullptr;
        if (win && win->IsShow() && !win->RewardTaken()) {
            if (engine::Button* collect = win->btnCollectGem.Get())
                collect->Click();
        }
    } else if (game::UiLose* lose = screens ? screens->Lose() : nullptr; lose && lose->IsShow()) {
        const double now = engine.time().unscaledTime();
        engine::Button* revive = lose->btnRevive.Get();
        const engine::Image* window = lose->imgSkipLevelBg.Get();
        const bool reviveOpen = revive && revive->gameObject().activeInHierarchy() &&
                                (window == nullptr || window->fillAmount < 1.0f);
        if (!m_reviveAsked && reviveOpen) {
            if (revive->Click()) {
                m_reviveAsked = true;
                m_reviveAskedAt = now;
                ++m_stats.revivesAsked;
                return;
            }
        }
        if (m_reviveAsked && now - m_reviveAskedAt < kReviveWait && reviveOpen)
            return;  // the video may still pay out
        if (engine::Button* retry = lose->btnRetry.Get())
            retry->Click();
    }
    if (secondsShown >= kGiveUp) {
        engine.time().SetTimeScale(1);
        gm->LoadLevel();
    }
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
        if (state == game::GameState::END_GAME) {
            if (gm->GetLevelManager()->Result == game::LevelResult::Win)
                ++m_stats.wins;
            else
                ++m_stats.losses;
        }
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
            m_reviveAsked = false;
            input->FeedPrimaryButton(true);  // the first touch starts the waves
            m_touchPending = true;
            break;
        case game::GameState::IN_GAME: {
            // The level's joystick, looked up once per level rather than every frame.
            if (!m_joystick)
                m_joystick = engine.scenes().FindObjectOfType<engine::VirtualJoystick>();
            TrackKills(engine);
            UseSkills(engine);
            if (engine::VirtualJoystick* stick = m_joystick.Get()) {
                const glm::vec2 axes = Steer();
                stick->SetAxes(axes.x, axes.y);
            }
            break;
        }
        case game::GameState::END_GAME:
            if (now - m_stateSince >= kResultPause)
                OnResultScreen(engine, now - m_stateSince);
            break;
        case game::GameState::TYCOON:
            break;
    }
}

}  // namespace sim
