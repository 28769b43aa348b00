#pragma once
// The strip kept free for the banner advertisement at the screen's edge: 50 density-independent
// pixels high. One instance, surviving scene loads.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"

namespace game {

struct BlackBorderBannerConfig {
    engine::SceneRef<engine::RectTransform> borderBanner;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BlackBorderBannerConfig, borderBanner)
};

class BlackBorderBanner final : public SimpleSceneSingleton<BlackBorderBanner>,
                                public BlackBorderBannerConfig {
public:
    using Config = BlackBorderBannerConfig;
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<BlackBorderBanner>::Instance;

    // Height of the strip in density-independent pixels.
    static constexpr float kHeightDp = 50.0f;

    void OnEnable() override;
    void Update() override;

    // The strip's height in screen pixels (dpi / 160 x 50).
    float GetHeightInPixel() const;
    // The strip's height in screen pixels while it is shown, 0 while hidden.
    float GetBorderBannerHeight() const;
    void ToggleBorder(bool isToggle);
};

}  // namespace game
