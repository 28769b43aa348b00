#pragma once
// What the interface draws and the pointer can hit: images and texts. The hit test looks for
// enabled graphics on active objects whose raycast target flag is set.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    virtual bool IsRaycastTarget() const = 0;
    // RGBA, each 0..1, as authored (the canvas groups' alpha is applied on top when drawn).
    virtual glm::vec4 Color() const = 0;
    // The element's rectangle (null when the object has no RectTransform).
    RectTransform* rectTransform() const;
    // The colour's alpha times the alpha of every canvas group above (and on) this object.
    float EffectiveAlpha() const;
};

}  // namespace engine
