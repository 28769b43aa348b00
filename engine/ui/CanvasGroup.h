#pragma once
// Fades and locks a whole sub-tree: its alpha multiplies the alpha of every graphic below it,
// `interactable` false makes the buttons and fields below refuse input, and `blocksRaycasts`
// false lets the pointer pass through everything below it. Groups multiply down the hierarchy
// unless one ignores its parents.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {

struct CanvasGroupConfig {
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up: groups above this one do not apply to its sub-tree.
    bool ignoreParentGroups = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CanvasGroupConfig, alpha, interactable, blocksRaycasts,
                                                ignoreParentGroups)
};

class CanvasGroup final : public Component, public CanvasGroupConfig {
public:
    using Config = CanvasGroupConfig;

    // What the enabled groups on and above `object` allow.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
};

}  // namespace engine
