/*
 * Walks each canvas's object tree and lists its graphics with their rectangles and final alpha. A
 * parent is added before its children, and children in sibling order, so later items cover earlier
 * ones.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

namespace {
void Collect(const GameObject& object, const Canvas& canvas, float groupAlpha, std::vector<UiDrawItem>& out) {
    // Returning here leaves out the whole subtree.
    if (!object.activeInHierarchy())
        return;
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled())
            continue;
        // A group that ignores its parents starts the product afresh.
        if (g->ignoreParentGroups)
            groupAlpha = 1.0f;
        // groupAlpha is this call's own copy, so it reaches descendants but not siblings: a 0.5
        // group inside a 0.5 group gives 0.25.
        groupAlpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled())
            continue;
        const RectTransform* rt = graphic->rectTransform();
        // Only this graphic is skipped; the children are still visited.
        if (rt == nullptr)
            continue;
        out.push_back({graphic, &canvas, rt->ScreenRect(), graphic->Color().a * groupAlpha});
    }
    for (const Transform* child : object.transform().children())
        Collect(child->gameObject(), canvas, groupAlpha, out);
}
}  // namespace

std::vector<UiDrawItem> CollectDrawList(const SceneManager& scenes) {
    std::vector<UiDrawItem> out;
    for (const Canvas* canvas : CanvasesInDrawOrder(scenes))
        Collect(canvas->gameObject(), *canvas, 1.0f, out);
    return out;
}

}  // namespace engine
