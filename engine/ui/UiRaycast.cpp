/*
 * Finds the top interface element under a screen point. Canvases are put in draw order and
 * searched from the last to the first; within each one Visit walks the object tree and keeps
 * overwriting its hit. The pointer and touch queries only fetch a position from Input and hand it
 * to RaycastInterface.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<Canvas*> CanvasesInDrawOrder(const SceneManager& scenes) {
    std::vector<Canvas*> roots;
    for (Canvas* c : scenes.FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled())
            continue;
        // A nested canvas is reached by the walk from its root, so listing it too would visit it
        // twice. Its own sortOrder plays no part here.
        if (Canvas::RootCanvasOf(c->gameObject()) != c)
            continue;
        roots.push_back(c);
    }
    // Stable, so equal orders keep the order they were found in: 2, 0, 2 becomes 0, first 2,
    // second 2, and the second 2 is searched first.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

namespace {

// Depth-first in draw order; remembers the last graphic hit, which is the one drawn on top.
void Visit(const GameObject& object, glm::vec2 point, bool blocked, Graphic*& hit) {
    if (!object.activeInHierarchy())
        return;
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled())
            continue;
        if (!g->blocksRaycasts)
            blocked = true;
        // A group that ignores its parents also ignores their refusal to block.
        if (g->ignoreParentGroups)
            blocked = !g->blocksRaycasts;
    }
    // Skips only this object's graphics. The children are still walked, as a group below may lift
    // the block.
    if (!blocked) {
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->enabled() || !graphic->IsRaycastTarget())
                continue;
            const RectTransform* rt = graphic->rectTransform();
            if (rt != nullptr && rt->ScreenRect().Contains(point))
                hit = graphic;
        }
    }
    for (const Transform* child : object.transform().children())
        Visit(child->gameObject(), point, blocked, hit);
}

}  // namespace

Graphic* RaycastInterface(const SceneManager& scenes, glm::vec2 screenPoint) {
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder(scenes);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* hit = nullptr;
        // The point is converted for each canvas separately.
        Visit((*it)->gameObject(), (*it)->ScreenToCanvas(screenPoint), false, hit);
        if (hit != nullptr)
            return hit;
    }
    return nullptr;
}

bool IsPointerOverInterface() {
    const Input* input = Input::Current();
    if (input == nullptr)
        return false;
    return RaycastInterface(Engine::Current().scenes(), input->pointerPosition()) != nullptr;
}

bool IsPointerOverInterface(int fingerId) {
    const Input* input = Input::Current();
    if (input == nullptr)
        return false;
    const Touch* touch = input->FindTouch(fingerId);
    if (touch == nullptr)
        return false;
    return RaycastInterface(Engine::Current().scenes(), touch->position) != nullptr;
}

bool IsFirstTouchOverInterface() {
    const Input* input = Input::Current();
    if (input == nullptr || input->touchCount() == 0)
        return false;
    return RaycastInterface(Engine::Current().scenes(), input->GetTouch(0).position) != nullptr;
}

}  // namespace engine
