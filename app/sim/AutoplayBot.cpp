#include "app/sim/AutoplayBot.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameManager.h"
#include "game/core/ItemsLevelManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/AIManager.h"
#include "game/skills/SkillUISystem.h"
#include "game/ui/PopupRateGame.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/PopupShowRewards.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWin.h"

namespace sim {

namespace {
// The bot's finger in the lobby.
constexpr int kFinger = 0;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

bool Shown(const engine::Button* button) {
    return button != nullptr && button->gameObject().activeInHierarchy();
}

// The middle of a button's rectangle in screen pixels, as a finger would aim at it.
bool ScreenCentre(const engine::Button& button, glm::vec2& point) {
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::Canvas::RootCanvasOf(button.gameObject());
    if (rect == nullptr || canvas == nullptr)
        return false;
    point = canvas->CanvasToScreen(rect->ScreenRect().center());
    return true;
}

// The button a tap at `hit` would press (a tap on a label is a tap on its button).
engine::Button* ButtonAt(engine::Graphic* hit) {
    return hit ? hit->gameObject().GetComponentInParent<engine::Button>() : nullptr;
}

// A shown button of `screen` whose object's name says it closes the screen.
engine::Button* CloseButtonOf(const game::UICanvas& screen) {
    std::vector<const engine::Transform*> open{&screen.transform()};
    while (!open.empty()) {
        const engine::Transform* t = open.back();
        open.pop_back();
        if (engine::Button* b = t->gameObject().GetComponent<engine::Button>();
            b && Shown(b) && t->gameObject().Name().find("Close") != std::string::npos)
            return b;
        for (const engine::Transform* child : t->children())
            open.push_back(child);
    }
    return nullptr;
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
        engine::Button* button = b.m_Button.Get();
        if (row->IsReady(b.skillType) && button != nullptr && button->IsInteractable() &&
            Tap(engine, button)) {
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
        if (win && win->IsShow() && !win->RewardTaken())
            TapOrClear(engine, win->btnCollectGem.Get());
    } else if (game::UiLose* lose = screens ? screens->Lose() : nullptr; lose && lose->IsShow()) {
        const double now = engine.time().unscaledTime();
        engine::Button* revive = lose->btnRevive.Get();
        const engine::Image* window = lose->imgSkipLevelBg.Get();
        const bool reviveOpen = revive && revive->gameObject().activeInHierarchy() &&
                                revive->IsInteractable() && (window == nullptr || window->fillAmount < 1.0f);
        if (!FingerFree())
            return;
        if (!m_reviveAsked && reviveOpen && TapOrClear(engine, revive)) {
            m_reviveAsked = true;
            m_reviveAskedAt = now;
            ++m_stats.revivesAsked;
            return;
        }
        if (m_reviveAsked && now - m_reviveAskedAt < kReviveWait && reviveOpen)
            return;  // the video may still pay out
        TapOrClear(engine, lose->btnRetry.Get());
    }
    if (secondsShown >= kGiveUp) {
        engine::log::Warning("autoplay: the result screen led nowhere in {} s; loading the level", kGiveUp);
        engine.time().SetTimeScale(1);
        gm->LoadLevel();
    }
}

bool AutoplayBot::Tap(engine::Engine& engine, engine::Button* button) {
    // One finger: a new touch waits for the last one's lift to be seen by a frame (fed together,
    // the lift would be lost and the button never clicked).
    if (!FingerFree())
        return false;
    glm::vec2 point{0.0f};
    if (!Shown(button) || !ScreenCentre(*button, point))
        return false;
    if (ButtonAt(engine::RaycastInterface(engine.scenes(), point)) != button)
        return false;
    engine::Input* input = engine::Input::Current();
    input->FeedTouchDown(kFinger, point);
    m_fingerDown = true;
    m_fingerAt = point;
    return true;
}

bool AutoplayBot::TapOrClear(engine::Engine& engine, engine::Button* button) {
    if (!FingerFree())
        return false;
    if (Tap(engine, button))
        return true;
    glm::vec2 point{0.0f};
    if (Shown(button) && ScreenCentre(*button, point)) {
        engine::Graphic* over = engine::RaycastInterface(engine.scenes(), point);
        if (over != nullptr && ButtonAt(over) != button)
            ClearCover(engine, over, engine.time().unscaledTime());
    }
    return false;
}

void AutoplayBot::ClearCover(engine::Engine& engine, engine::Graphic* hit, double now) {
    game::UICanvas* cover = hit ? hit->gameObject().GetComponentInParent<game::UICanvas>() : nullptr;
    // Nothing that closes, or the lobby's own frame (the lobby, the currency bar): wait for it.
    if (cover == nullptr || !cover->IsShow() || dynamic_cast<game::UiMainLobby*>(cover) != nullptr ||
        dynamic_cast<game::UiTop*>(cover) != nullptr)
        return;
    if (auto* progress = dynamic_cast<game::PopupShowRewards*>(cover)) {
        // A full bar hands over to its reward in a moment; closing now would only hurry it.
        if (!progress->RewardDue() && Tap(engine, progress->btnClose.Get()))
            ++m_stats.lobbyPopups;
        return;
    }
    if (auto* reward = dynamic_cast<game::PopupRewardEndGame*>(cover)) {
        if (Tap(engine, reward->btnClaim.Get())) {
            ++m_stats.lobbyPopups;
            return;
        }
        if (!m_rewardVideoAsked) {
            if (Tap(engine, reward->btnVideo.Get())) {
                m_rewardVideoAsked = true;
                m_rewardVideoAskedAt = now;
                ++m_stats.lobbyPopups;
            }
            return;
        }
        if (now - m_rewardVideoAskedAt >= kRewardVideoWait && Tap(engine, reward->btnClose.Get()))
            m_rewardVideoAsked = false;
        return;
    }
    // The rating prompt (over a result screen, say): no thanks.
    if (auto* rate = dynamic_cast<game::PopupRateGame*>(cover)) {
        if (Tap(engine, rate->btnNoThanks.Get()))
            ++m_stats.lobbyPopups;
        return;
    }
    // A pop-up the bot does not know: its close button, else the phone's back key.
    if (Tap(engine, CloseButtonOf(*cover))) {
        ++m_stats.lobbyPopups;
        return;
    }
    if (m_backDown)
        return;
    engine::log::Warning("autoplay: {} covers the play button and has no close button; pressing back",
                         cover->gameObject().Name());
    engine.GetSubsystem<engine::Input>()->FeedKey(engine::Key::Escape, true);
    m_backDown = true;
    ++m_stats.lobbyPopups;
}

void AutoplayBot::InLobby(engine::Engine& engine, double now) {
    if (now - m_stateSince < 0.5 || now < m_nextTapAt)
        return;  // the lobby has a moment to show, a tap a moment to take effect
    const game::UiController* screens = game::UiController::Instance();
    const game::UiMainLobby* lobby = screens ? screens->MainLobby() : nullptr;
    engine::Button* play = lobby ? lobby->BtnPlay() : nullptr;
    glm::vec2 point{0.0f};
    if (play == nullptr || !ScreenCentre(*play, point))
        return;  // no lobby to play from
    // Where the play button is (or would be: a screen over the lobby may have hidden it).
    engine::Graphic* hit = engine::RaycastInterface(engine.scenes(), point);
    const bool playClear = Shown(play) && ButtonAt(hit) == play;
    if (m_economyPending) {
        const auto tap = [this, &engine](engine::Button* button) { return Tap(engine, button); };
        const auto clear = [this, &engine, now](engine::Button* button) {
            glm::vec2 at{0.0f};
            if (!Shown(button) || !ScreenCentre(*button, at))
                return false;
            engine::Graphic* over = engine::RaycastInterface(engine.scenes(), at);
            if (over == nullptr || ButtonAt(over) == button)
                return false;
            ClearCover(engine, over, now);
            return true;
        };
        switch (m_economyBot.Step(engine, tap, clear)) {
            case EconomyBot::Outcome::Busy:
                m_nextTapAt = now + kTapPause;
                return;
            case EconomyBot::Outcome::Done:
                m_economyPending = false;
                break;
            case EconomyBot::Outcome::NeedsLobby:
                if (playClear) {
                    // The play button is free but the economy's way in is covered: play instead
                    // of waiting on it.
                    engine::log::Warning("autoplay: a lobby button of the economy is covered; playing on");
                    m_economyPending = false;
                }
                break;  // otherwise the cover over the lobby is dealt with first
        }
    }
    if (playClear && !m_economyPending) {
        // A reward video that paid has closed its pop-up; one asked for is not waited on any more.
        m_rewardVideoAsked = false;
        Tap(engine, play);
    } else {
        ClearCover(engine, hit, now);
    }
    m_nextTapAt = now + kTapPause;
}

void AutoplayBot::Step(engine::Engine& engine) {
    ++m_frames;
    game::GameManager* gm = game::GameManager::Instance();
    engine::Input* input = engine::Input::Current();
    if (input != nullptr && m_fingerDown) {
        input->FeedTouchUp(kFinger, m_fingerAt);
        m_fingerDown = false;
        m_liftedOnFrame = m_frames;
    }
    if (input != nullptr && m_backDown) {
        input->FeedKey(engine::Key::Escape, false);
        m_backDown = false;
    }
    if (gm == nullptr || input == nullptr || gm->IsLevelLoading)
        return;
    const auto state = gm->GameStateController()->CurrentGameState;
    // The bunker replaces the level: it alone runs without a level.
    if (gm->GetLevelManager() == nullptr && state != game::GameState::TYCOON)
        return;
    const double now = engine.time().unscaledTime();
    if (m_touchPending) {
        input->FeedPrimaryButton(false);
        m_touchPending = false;
    }
    if (static_cast<int>(state) != m_lastState) {
        if (m_lastState == static_cast<int>(game::GameState::LOBBY) && state == game::GameState::IN_GAME) {
            ++m_stats.levelsStarted;
            m_reviveAsked = false;
            input->FeedPrimaryButton(true);  // the first touch starts the waves
            m_touchPending = true;
        }
        const bool fromBunker = m_lastState == static_cast<int>(game::GameState::TYCOON);
        // The stick lets go at the end of a level and on leaving the bunker.
        if (m_lastState == static_cast<int>(game::GameState::IN_GAME) || fromBunker)
            input->FeedStick(glm::vec2(0.0f));
        m_lastState = static_cast<int>(state);
        m_stateSince = now;
        if (state == game::GameState::LOBBY && m_economy) {
            // Back from the bunker the same visit goes on; otherwise a new one starts.
            if (fromBunker && m_economyPending)
                m_economyBot.ResumeVisit();
            else
                m_economyBot.BeginVisit();
            m_economyPending = true;
        }
        if (state == game::GameState::END_GAME) {
            if (gm->GetLevelManager()->Result == game::LevelResult::Win)
                ++m_stats.wins;
            else
                ++m_stats.losses;
        }
    }
    switch (state) {
        case game::GameState::LOBBY:
            InLobby(engine, now);
            break;
        case game::GameState::IN_GAME: {
            TrackKills(engine);
            UseSkills(engine);
            input->FeedStick(Steer());
            break;
        }
        case game::GameState::END_GAME:
            if (now - m_stateSince >= kResultPause)
                OnResultScreen(engine, now - m_stateSince);
            break;
        case game::GameState::TYCOON:
            // Only the economy's visit goes into the bunker; it walks and taps there.
            if (m_economy) {
                const auto tap = [this, &engine](engine::Button* button) { return Tap(engine, button); };
                input->FeedStick(m_economyBot.InBunker(engine, tap));
            }
            break;
    }
}

}  // namespace sim
