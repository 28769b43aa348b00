/*
 * Keeps two structures in step: s_layers holds the entries bucket by bucket, and s_slots maps a
 * component's table index to its place in a bucket. Add and Unlist must change both together.
 * Since another component can turn up under the same table index, the full id is compared before
 * an entry counts as its own.
 */
#include "game/enemies/HittableRegistry.h"

#include "engine/core/GameObject.h"

namespace game {

void HittableRegistry::Add(engine::Component& hittable) {
    const engine::ObjectId id = hittable.Id();
    if (auto found = s_slots.find(id.index); found != s_slots.end()) {
        const auto& bucket = s_layers[static_cast<std::size_t>(found->second.layer)];
        if (bucket[found->second.index].Id() == id)
            return;
        // The slot of a component that went without leaving: its entry is dead, drop it.
        Unlist(id.index, found->second);
    }
    const int layer = hittable.gameObject().layer();
    // An object on a layer outside 0 to 31 gets no slot, so a later Remove finds nothing and
    // returns.
    if (layer < 0 || layer >= kLayers)
        return;
    auto& bucket = s_layers[static_cast<std::size_t>(layer)];
    s_slots[id.index] = {layer, bucket.size()};
    bucket.emplace_back(&hittable);
}

void HittableRegistry::Remove(engine::Component& hittable) {
    const engine::ObjectId id = hittable.Id();
    auto found = s_slots.find(id.index);
    if (found == s_slots.end())
        return;
    if (s_layers[static_cast<std::size_t>(found->second.layer)][found->second.index].Id() != id)
        return;
    Unlist(id.index, found->second);
}

void HittableRegistry::Unlist(std::uint32_t key, const Slot& slot) {
    // `slot` refers into s_slots, so its layer and index are read before the erase destroys it.
    auto& bucket = s_layers[static_cast<std::size_t>(slot.layer)];
    const std::size_t index = slot.index;
    s_slots.erase(key);
    // The last entry takes the freed place, so leaving costs the same however many are listed.
    if (index + 1 != bucket.size()) {
        // Removing index 0 of [A, B, C] leaves [C, B], and C's slot changes from 2 to 0.
        bucket[index] = bucket.back();
        s_slots[bucket[index].Id().index].index = index;
    }
    bucket.pop_back();
}

std::size_t HittableRegistry::Count(std::uint32_t mask) {
    std::size_t count = 0;
    for (int layer = 0; layer < kLayers; ++layer) {
        if (((mask >> layer) & 1u) != 0)
            count += s_layers[static_cast<std::size_t>(layer)].size();
    }
    return count;
}

}  // namespace game
