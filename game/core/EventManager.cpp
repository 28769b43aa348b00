#include "game/core/EventManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace game {
namespace {

struct Handler {
    std::function<void(GameEvent&)> call;
    // Cleared on removal, so a broadcast already walking a copy of the list skips it.
    bool alive = true;
};
using HandlerPtr = std::shared_ptr<Handler>;
// Empty, or the handlers combined into this position, in the order they were added.
using Slot = std::vector<HandlerPtr>;

struct LookupKey {
    std::type_index type;
    engine::ListenerKey listener;
    bool operator<(const LookupKey& other) const {
        if (type != other.type)
            return type < other.type;
        if (listener.object != other.listener.object)
            return std::less<const void*>()(listener.object, other.listener.object);
        return std::memcmp(listener.method.data(), other.listener.method.data(), listener.method.size()) < 0;
    }
};

struct Tables {
    // Event class -> ordered slots.
    std::unordered_map<std::type_index, std::vector<Slot>> s_Events;
    // Registered listener -> the handler made for it.
    std::map<LookupKey, HandlerPtr> s_EventLookups;
};

// Made on first use and kept for the whole process.
Tables& Bus() {
    static Tables tables;
    return tables;
}

}  // namespace

void EventManager::AddHandler(std::type_index type, const engine::ListenerKey& key,
                              std::function<void(GameEvent&)> call, int index) {
    Tables& bus = Bus();
    LookupKey lookup{type, key};
    if (bus.s_EventLookups.contains(lookup))
        return;
    auto handler = std::make_shared<Handler>(Handler{std::move(call), true});
    bus.s_EventLookups.emplace(lookup, handler);

    auto found = bus.s_Events.find(type);
    if (found == bus.s_Events.end()) {
        bus.s_Events[type].push_back(Slot{handler});
        return;
    }
    std::vector<Slot>& slots = found->second;
    if (index >= 0 && static_cast<std::size_t>(index) < slots.size()) {
        slots[static_cast<std::size_t>(index)].push_back(handler);
        return;
    }
    while (index >= 0 && slots.size() < static_cast<std::size_t>(index))
        slots.emplace_back();
    slots.push_back(Slot{handler});
}

void EventManager::RemoveHandler(std::type_index type, const engine::ListenerKey& key) {
    Tables& bus = Bus();
    auto lookup = bus.s_EventLookups.find(LookupKey{type, key});
    if (lookup == bus.s_EventLookups.end())
        return;
    HandlerPtr handler = lookup->second;
    handler->alive = false;
    bus.s_EventLookups.erase(lookup);

    auto found = bus.s_Events.find(type);
    if (found == bus.s_Events.end())
        return;
    std::vector<Slot>& slots = found->second;
    for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
        auto it = std::find(slot->begin(), slot->end(), handler);
        if (it == slot->end())
            continue;
        // A handler alone in its slot takes the slot with it (later slots move up one place); one
        // that joined an occupied slot leaves the others there.
        if (slot->size() == 1) {
            slots.erase(slot);
        } else {
            slot->erase(it);
        }
        break;
    }
    if (slots.empty())
        bus.s_Events.erase(found);
}

void EventManager::Broadcast(GameEvent& evt) {
    Tables& bus = Bus();
    auto found = bus.s_Events.find(typeid(evt));
    if (found == bus.s_Events.end())
        return;
    // A copy, so handlers that register or unregister cannot disturb the walk.
    const std::vector<Slot> slots = found->second;
    for (const Slot& slot : slots) {
        for (const HandlerPtr& handler : slot) {
            if (handler->alive)
                handler->call(evt);
        }
    }
}

void EventManager::Clear() {
    Tables& bus = Bus();
    for (auto& [key, handler] : bus.s_EventLookups)
        handler->alive = false;
    bus.s_Events.clear();
    bus.s_EventLookups.clear();
}

std::vector<std::size_t> EventManager::SlotSizesOf(std::type_index type) {
    std::vector<std::size_t> sizes;
    auto found = Bus().s_Events.find(type);
    if (found == Bus().s_Events.end())
        return sizes;
    for (const Slot& slot : found->second)
        sizes.push_back(slot.size());
    return sizes;
}

}  // namespace game
