/*
 * Keeps a border strip at a fixed physical height by converting density-independent units to
 * pixels, then to canvas units every frame.
 */
#include "game/ui/BlackBorderBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {
float ScreenDpi() {
    const engine::Input* input = engine::Input::Current();
    // Without input the density is 160, which makes the factor in GetHeightInPixel 1.
    return input ? input->screenDpi() : 160.0f;
}
}  // namespace

void BlackBorderBanner::OnEnable() {
    if (!Claim())
        return;
    engine::Scenes().DontDestroyOnLoad(&gameObject().transform().root()->gameObject());
    engine::log::ErrorText("CURRENT SCREEN DPI " + std::to_string(static_cast<int>(ScreenDpi())));
}

// At 320 dpi the factor is 2, so the strip is twice kHeightDp in pixels.
float BlackBorderBanner::GetHeightInPixel() const {
    return ScreenDpi() / 160.0f * kHeightDp;
}

void BlackBorderBanner::Update() {
    engine::RectTransform* strip = borderBanner.Get();
    if (strip == nullptr)
        return;
    // The strip is laid out in canvas units; its height is fixed in screen pixels.
    const engine::Canvas* canvas = engine::Canvas::RootCanvasOf(strip->gameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // A 100-pixel strip on a canvas scaled by 2 becomes 50 units; a scale of 0 or less counts as 1
    // to avoid a bad division.
    strip->sizeDelta.y = GetHeightInPixel() / (scale > 0 ? scale : 1.0f);
}

// A hidden or missing strip takes up no height.
float BlackBorderBanner::GetBorderBannerHeight() const {
    const engine::RectTransform* strip = borderBanner.Get();
    return strip && strip->gameObject().activeInHierarchy() ? GetHeightInPixel() : 0.0f;
}

void BlackBorderBanner::ToggleBorder(bool isToggle) {
    if (engine::RectTransform* strip = borderBanner.Get())
        strip->gameObject().SetActive(isToggle);
}

}  // namespace game
