#include "game/ui/TutHand.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventManager.h"

namespace game {

void TutHand::OnEnable() {
    m_enabledFrame = engine::GameTime().frameCount();
    EventManager::AddListener(this, &TutHand::OnPlayerDeath);
    EventManager::AddListener(this, &TutHand::OnLevelWin);
    StartRoutine(StartPath());
}

void TutHand::OnDisable() {
    EventManager::RemoveListener(this, &TutHand::OnPlayerDeath);
    EventManager::RemoveListener(this, &TutHand::OnLevelWin);
    // Rewound: the next showing starts from the first point.
    tween = {};
    if (!paths.empty())
        PlaceHand(paths.front());
}

engine::Routine TutHand::StartPath() {
    co_await engine::Wait(kStartDelay);
    if (paths.empty()) {
        for (const auto& point : listTransPoint) {
            if (const engine::RectTransform* rect = point.Get())
                paths.push_back(rect->ScreenRect().center());
        }
    }
    if (!isFirstTouch)
        co_return;  // pressed during the delay: the hand stays still
    tween.elapsed = 0;
    tween.playing = !paths.empty();
}

glm::vec2 TutHand::PathPoint(float seconds) const {
    if (paths.empty())
        return glm::vec2(0.0f);
    if (paths.size() == 1)
        return paths.front();
    float length = 0;
    for (std::size_t i = 1; i < paths.size(); ++i)
        length += glm::distance(paths[i - 1], paths[i]);
    if (length <= 0.0f)
        return paths.front();
    // Constant speed: the distance covered is the same share of the path as the time is of 2 s.
    const float pass = std::fmod(std::max(seconds, 0.0f), kPathDuration) / kPathDuration;
    float left = pass * length;
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const float leg = glm::distance(paths[i - 1], paths[i]);
        if (left <= leg && leg > 0.0f)
            return glm::mix(paths[i - 1], paths[i], left / leg);
        left -= leg;
    }
    return paths.back();
}

void TutHand::PlaceHand(glm::vec2 canvasPoint) {
    engine::RectTransform* hand = transHands.Get();
    if (hand == nullptr)
        return;
    // Moved by the gap between where it is drawn and where it should be, so the hand may sit
    // under any parent.
    const glm::vec2 now = hand->ScreenRect().center();
    hand->anchoredPosition += canvasPoint - now;
}

void TutHand::Update() {
    const engine::Input* input = engine::Input::Current();
    // The press that started the level is not the player's answer to the hand.
    const bool fresh = engine::GameTime().frameCount() == m_enabledFrame;
    const bool touching = input != nullptr && !fresh && input->touchCount() > 0;
    // A finger coming down is a press of the primary button, as on a phone.
    bool pressed = input != nullptr && !fresh && input->primaryDown();
    if (touching) {
        for (const engine::Touch& touch : input->touches())
            pressed = pressed || touch.phase == engine::TouchPhase::Began;
    }
    if (isFirstTouch && (touching || pressed)) {
        isFirstTouch = false;
        ++touchCount;
        tween.playing = false;
    }
    if (touchCount > 1 || pressed) {
        Hide();
        return;
    }
    if (tween.playing) {
        tween.elapsed = std::fmod(tween.elapsed + engine::GameTime().deltaTime(), kPathDuration);
        PlaceHand(PathPoint(tween.elapsed));
    }
    // Stopped game time means a screen is over the level (pause, quit): the hand and its hint
    // are not drawn.
    const bool drawn = engine::GameTime().timeScale() > 0.0f;
    for (engine::Graphic* graphic : gameObject().GetComponentsInChildren<engine::Graphic>()) {
        if (graphic->enabled() != drawn)
            graphic->SetEnabled(drawn);
    }
}

void TutHand::Hide() {
    gameObject().SetActive(false);
}

void TutHand::OnPlayerDeath(PlayerDeathEvent& /*evt*/) {
    Hide();
}

void TutHand::OnLevelWin(LevelWinEvent& /*evt*/) {
    Hide();
}

}  // namespace game
