#pragma once
// The first level's tutorial hand: half a second after it appears it slides along its path
// (straight legs through the path points, 2 s for the whole path at constant speed, over and over)
// and it goes away at the player's first press. It is not drawn while game time is stopped (the
// pause and quit screens) and it goes when the level is won or the soldier dies, so it never
// shows over those screens.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"

namespace game {

struct TutHandConfig {
    // The path's points; their rectangles' centres are the path, in order.
    std::vector<engine::SceneRef<engine::RectTransform>> listTransPoint;
    engine::SceneRef<engine::RectTransform> transHands;  // the hand that moves
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TutHandConfig, listTransPoint, transHands)
};

class TutHand final : public engine::Component, public TutHandConfig {
public:
    using Config = TutHandConfig;

    static constexpr float kStartDelay = 0.5f;    // seconds of game time before the hand moves
    static constexpr float kPathDuration = 2.0f;  // seconds for the whole path

    // The path's positions in canvas units, taken once, the first time the hand moves.
    std::vector<glm::vec2> paths;
    // The path animation: where along the path it is and whether it runs.
    struct PathTween {
        bool playing = false;
        float elapsed = 0;  // seconds into the current pass
    } tween;
    bool isFirstTouch = true;
    int touchCount = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The point of the path `seconds` into a pass (wraps round), canvas units.
    glm::vec2 PathPoint(float seconds) const;

private:
    engine::Routine StartPath();
    void PlaceHand(glm::vec2 canvasPoint);
    void Hide();
    void OnPlayerDeath(PlayerDeathEvent& evt);
    void OnLevelWin(LevelWinEvent& evt);

    std::uint64_t m_enabledFrame = 0;
};

}  // namespace game
