#pragma once
// The multiplier bar of the win screen: a marker swings along the bar until stopped, and the
// multiplier paid is the one of the fifth of the bar under it.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

struct ForceBarConfig {
    // The moving marker; its anchored x is read.
    engine::SceneRef<engine::RectTransform> handle;
    // The bar's extent in the marker's anchored x (canvas units).
    float MinPosition = 0.0f;
    float MaxPosition = 800.0f;
    // Seconds for one sweep from one end to the other.
    float swingSeconds = 0.8f;
    // Multipliers of the five fifths, left to right.
    std::vector<int> values{2, 4, 6, 4, 2};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ForceBarConfig, handle, MinPosition, MaxPosition,
                                                swingSeconds, values)
};

class ForceBar final : public engine::Component, public ForceBarConfig {
public:
    using Config = ForceBarConfig;

    // Starts the swing from the left end each time the bar becomes active.
    void OnEnable() override;
    void OnDisable() override;

    int GetValue() const;
    // Holds the marker where it is.
    void StopRunning();
    bool IsRunning() const { return handleAnimation.IsPlaying(); }

private:
    engine::Tween handleAnimation;
};

}  // namespace game
