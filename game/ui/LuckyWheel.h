#pragma once
// The lucky-wheel screen: a free spin every 30 minutes and a few spins a day for a rewarded
// video. A spin lands on a slot drawn uniformly, turns the wheel there over 3 s and pays the
// slot's prize: gold, gems, or a cosmetic item (gold instead when it is owned already).
//
// The free-spin wait is measured on the wall clock from the stored time of the last free spin
// and counted down on screen once a second. The wheel's content comes from the data store's
// DataLuckyWheel asset.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/DataLuckyWheel.h"
#include "game/ui/RewardLuckyWheel.h"
#include "game/ui/UICanvas.h"

namespace game {

struct LuckyWheelConfig : UICanvasConfig {
    // The wheel's face, turned about its face axis by a spin.
    engine::SceneRef<engine::RectTransform> wheel;
    engine::SceneRef<engine::Button> btnFreeSpin;
    engine::SceneRef<engine::Button> btnVideoSpin;
    // Slot views in slot order. They sit on a ring around the wheel's centre (an element that
    // does not turn with the face) and are placed there by the wheel's angle.
    std::vector<engine::SceneRef<RewardLuckyWheel>> listItemRewards;
    // Video spins left today.
    engine::SceneRef<engine::Text> txtNumberDaily;
    // Time left until the next free spin ("29M 59S").
    engine::SceneRef<engine::Text> txtClockFreeSpin;
    // Distance of the slot views' centres from the wheel's centre, canvas units (> 0).
    float slotRadius = 280.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LuckyWheelConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, wheel, btnFreeSpin, btnVideoSpin,
                                                listItemRewards, txtNumberDaily, txtClockFreeSpin, slotRadius)
};

class LuckyWheel final : public UICanvasWith<LuckyWheelConfig> {
public:
    using Config = LuckyWheelConfig;
    static constexpr const char* kVideoPlacement = "WatchVideoStartRotateWheel";
    static constexpr const char* kReason = "lucky_wheel";
    // Seconds between free spins.
    static constexpr float kFreeSpinSeconds = 1800.0f;
    // Seconds a spin turns, degrees per slot and the whole turns a spin adds.
    static constexpr float kSpinSeconds = 3.0f;
    static constexpr float kDegreesPerSlot = 45.0f;
    static constexpr float kSpinTurnsDegrees = 2160.0f;

    // ----- run-time state -----
    // The slot of the current (or last) spin.
    int slotWheel = 0;
    // Where the current spin ends, degrees (counter-clockwise positive).
    float angleTarget = 0.0f;
    // Seconds left until the next free spin.
    float totalTimeReset = 0.0f;
    bool isCoutdown = false;
    // Seconds since the last countdown tick.
    float time_ = 0.0f;

    // The wheel's content, read on first use (the screen may stay asleep until it is first shown).
    const DataLuckyWheel* Data() const;
    // The wheel's angle now, degrees.
    float Angle() const { return m_angle; }
    bool IsSpinning() const { return m_spinning; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Show(bool _isShown, bool isHideMain = false) override;
    void Init();
    void SetupTimeWaitFreeSpin();
    void SetLayoutBtnVideoSpin();
    void OnClickBtnFreeSpin();
    void OnClickBtnVideoSpin();
    // The video spin's reward: one spin of today's allowance.
    void OnVideoSpinRewarded();
    void StartRotateWheel();
    void OnCompleteRotate();
    // A slot's angle with five whole turns; spins use their own target (see StartRotateWheel).
    static float CalculateAngle(int indexPrize) { return -kDegreesPerSlot * indexPrize - 1800.0f; }

    // Seconds left until the free spin, from the stored time of the last one and the wall
    // clock, within [0, 1800] (a clock set back cannot make the wait longer than a full one).
    static float RemainingFreeSpinSeconds();

private:
    void SetAngle(float degrees);
    void SetFreeSpinUsable(bool usable);
    void ShowClock(bool shown);
    void Pay(const DataRewardLuckyWheel& prize);

    mutable std::shared_ptr<const DataLuckyWheel> m_data;
    mutable bool m_dataRead = false;
    engine::Tween m_spin;
    float m_angle = 0.0f;
    bool m_spinning = false;
    // Video spins granted while another spin was turning; each starts when the one before ends.
    int m_queuedVideoSpins = 0;
};

}  // namespace game
