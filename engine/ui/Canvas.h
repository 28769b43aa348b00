#pragma once
// The root of an interface tree. Its children are laid out in canvas units: the reference
// resolution (1080x1920, portrait) scaled to the screen, origin at the bottom-left, y up.
// A canvas is drawn and hit-tested only while its object is active and the component enabled;
// canvases with a higher sort order are on top. A canvas below another canvas is part of the
// outer tree (its own sort order is not used).
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace engine {

struct CanvasConfig {
    // Higher is drawn later, so it is on top and takes the pointer first.
    int sortOrder = 0;
    // Canvas units the layout is authored in.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 keeps the reference width on every screen, 1 keeps the height; in between blends the two
    // (on a log scale, so 0.5 treats a wide and a tall screen alike).
    float matchWidthOrHeight = 0.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CanvasConfig, sortOrder, referenceResolution,
                                                matchWidthOrHeight)
};

class Canvas final : public Component, public CanvasConfig {
public:
    using Config = CanvasConfig;

    // Screen pixels per canvas unit for the current screen (the Input's screen size; the
    // reference resolution itself when the engine has no Input).
    float ScaleFactor() const;
    // The whole canvas in canvas units.
    glm::vec2 Size() const;
    glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const;

    // The outermost canvas this object is drawn in (null when it is not under a canvas).
    static Canvas* RootCanvasOf(const GameObject& object);
};

}  // namespace engine
