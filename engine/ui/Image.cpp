#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteTable.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (rt == nullptr) {
        log::Warning("Image on '{}': SetNativeSize needs a RectTransform on the object", gameObject().Name());
        return false;
    }
    const auto size = SpriteTable::Instance().Find(sprite);
    if (!size) {
        log::Warning("Image on '{}': sprite '{}' is not in the sprite size table; size kept",
                     gameObject().Name(), sprite);
        return false;
    }
    // The anchors' span is part of the size, so take it off: the rectangle ends up exactly the
    // sprite's size whatever the anchors.
    const glm::vec2 span = rt->rect().size - rt->sizeDelta;
    rt->sizeDelta = *size - span;
    return true;
}

}  // namespace engine
