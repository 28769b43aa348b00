#pragma once
// Component types every scene keeps a list of, so that a look-up by type (the renderer's walk
// over meshes, effects and interface graphics each frame) touches only the components of that
// type instead of every component of every object.
//
// A scene builds the list of a type the first time it is asked for it, by one walk in scene
// order, and from then on keeps it as components join (added, or their object moved in) and
// leave (destroyed, or their object moved out). The list holds the components whether or not they
// are enabled, so a query can still include inactive ones; the query filters by activity, and its
// order is that of a walk over the scene (object order, then component order on the object).
#include <cstddef>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
public:
    using Match = bool (*)(const Component*);

    // Makes SceneManager::FindObjectsOfType<T> (and FindObjectOfType<T>) read the index for T:
    // exactly T, with every subclass of it. Idempotent; may be called at any time.
    template <class T>
    static void Add() {
        int& slot = SlotStorage<T>();
        if (slot >= 0)
            return;
        slot = static_cast<int>(Matches().size());
        Matches().push_back([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }
    // The index's slot for T, or -1 when T is not indexed.
    template <class T>
    static int SlotOf() {
        return SlotStorage<T>();
    }
    static std::size_t Count() { return Matches().size(); }
    static Match MatchAt(std::size_t slot) { return Matches()[slot]; }

private:
    template <class T>
    static int& SlotStorage() {
        static int slot = -1;
        return slot;
    }
    static std::vector<Match>& Matches() {
        static std::vector<Match> matches;
        return matches;
    }
};

}  // namespace engine
