/*
 * Finds a graphic's rectangle and combines its alpha with its groups': 0.5 under a group at 0.5
 * gives 0.25.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

float Graphic::EffectiveAlpha() const {
    return Color().a * CanvasGroup::EffectOn(gameObject()).alpha;
}

}  // namespace engine
