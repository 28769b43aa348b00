#pragma once
// The process-wide, type-keyed publish/subscribe bus of level milestones.
//
// Each event class has an ordered list of slots; a slot is empty or holds handlers, and slot order
// is call order. AddListener(index) puts a handler into slot `index` (joining the handlers already
// there, after them), or pads the list with empty slots up to `index` and appends it; -1 appends.
// The very first listener of a class always lands in slot 0, whatever index it asks for.
// A listener is an object and a member function (or an explicit engine::ListenerKey); registering
// the same one twice keeps the first registration.
//
// Broadcast calls only the listeners of the event's exact run-time class. An exception thrown by a
// handler ends the walk and reaches the publisher. Handlers may add or remove listeners while a
// broadcast runs: removed ones are skipped, added ones wait for the next broadcast.
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Signal.h"
#include "game/core/GameEvent.h"

namespace game {

class EventManager {
public:
    EventManager() = delete;

    template <class T, class C>
    static void AddListener(C* object, void (C::*method)(T&), int index = -1) {
        static_assert(std::is_base_of_v<GameEvent, T>, "listeners take a GameEvent class");
        AddListener<T>(
            engine::ListenerKey::Of(object, method), [object, method](T& e) { (object->*method)(e); }, index);
    }
    template <class T>
    static void AddListener(const engine::ListenerKey& key, std::function<void(T&)> evt, int index = -1) {
        static_assert(std::is_base_of_v<GameEvent, T>, "listeners take a GameEvent class");
        AddHandler(
            typeid(T), key, [evt = std::move(evt)](GameEvent& e) { evt(static_cast<T&>(e)); }, index);
    }

    template <class T, class C>
    static void RemoveListener(C* object, void (C::*method)(T&)) {
        RemoveHandler(typeid(T), engine::ListenerKey::Of(object, method));
    }
    template <class T>
    static void RemoveListener(const engine::ListenerKey& key) {
        RemoveHandler(typeid(T), key);
    }

    static void Broadcast(GameEvent& evt);

    // Drops every registration of every class.
    static void Clear();

    // Handlers per slot of class T, in call order (0 for an empty slot); empty when T has no list.
    template <class T>
    static std::vector<std::size_t> SlotSizes() {
        return SlotSizesOf(typeid(T));
    }

private:
    static void AddHandler(std::type_index type, const engine::ListenerKey& key,
                           std::function<void(GameEvent&)> call, int index);
    static void RemoveHandler(std::type_index type, const engine::ListenerKey& key);
    static std::vector<std::size_t> SlotSizesOf(std::type_index type);
};

}  // namespace game
