#pragma once
// The hittable objects in play, grouped by layer, so a target search visits only the layers it
// aims at: a soldier zombie looking for the soldier never walks the crowd of zombies around it.
// A hittable component joins when it becomes enabled on an active object and leaves when it is
// disabled or its object goes inactive (the combat layer's damage receiver does both).
//
// It is filed under the layer its object had when it joined; an object that changes layer while
// listed stays under the old one until it leaves and joins again.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class HittableRegistry {
public:
    static constexpr int kLayers = 32;

    // Listing twice is ignored; leaving unlisted is a no-op. Both are O(1).
    static void Add(engine::Component& hittable);
    static void Remove(engine::Component& hittable);

    // Calls visit(component) for every listed hittable filed under a layer of `mask`, layer by
    // layer in listing order. `visit` must not list or unlist hittables.
    template <class Visit>
    static void ForEachOnLayers(std::uint32_t mask, Visit&& visit) {
        for (int layer = 0; layer < kLayers; ++layer) {
            if (((mask >> layer) & 1u) == 0)
                continue;
            for (const engine::Ref<engine::Component>& entry : s_layers[static_cast<std::size_t>(layer)]) {
                if (engine::Component* hittable = entry.Get())
                    visit(*hittable);
            }
        }
    }

    // Listed hittables under the layers of `mask`.
    static std::size_t Count(std::uint32_t mask);

private:
    struct Slot {
        int layer = 0;
        std::size_t index = 0;
    };
    static void Unlist(std::uint32_t key, const Slot& slot);

    static inline std::array<std::vector<engine::Ref<engine::Component>>, kLayers> s_layers;
    // By the object table index of the component.
    static inline std::unordered_map<std::uint32_t, Slot> s_slots;
};

}  // namespace game
