#pragma once
// An engine with one scene and helpers that build interface elements in code.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("t");

    engine::GameObject* MakeCanvas(const char* name, int sortOrder = 0) {
        auto* go = scene.CreateGameObject(name);
        go->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return go;
    }
    // A box with both anchors at the parent's bottom-left corner and the pivot at its own.
    engine::GameObject* MakeBox(const char* name, engine::GameObject* parent, glm::vec2 position,
                                glm::vec2 size, bool image = true) {
        auto* go = scene.CreateGameObject(name, &parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        if (image)
            go->AddComponent<engine::Image>();
        return go;
    }
};

}  // namespace ui_test
