/*
 * Gives each Object a slot in a process-wide table, so that an id can be checked for liveness
 * without touching the object. The constructor claims a slot and the destructor retires it, while
 * Resolve compares generations to tell the present occupant from an earlier one. The table has no
 * lock, so objects must be created, destroyed and resolved without overlap between threads.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// The slot table lives for the whole process; freed slots are reused with a new generation.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // index 0 is the empty id
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
    std::uint64_t nextInstanceId = 1;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : m_name(std::move(name)) {
    auto& table = Table();
    std::uint32_t index;
    if (!table.freeList.empty()) {
        index = table.freeList.back();
        table.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    // Taken only after the push_back, which may move the slots in memory.
    Slot& slot = table.slots[index];
    slot.object = this;
    m_id = ObjectId{index, slot.generation};
    m_instanceId = table.nextInstanceId++;
    ++table.live;
}

Object::~Object() {
    auto& table = Table();
    Slot& slot = table.slots[m_id.index];
    slot.object = nullptr;
    // Makes old ids stale before the slot is reused: after {5, 1} is destroyed, the next occupant
    // is {5, 2} and resolving {5, 1} yields null.
    ++slot.generation;
    table.freeList.push_back(m_id.index);
    --table.live;
}

Object* Object::Resolve(ObjectId id) {
    auto& table = Table();
    if (id.index == 0 || id.index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return Table().live;
}

}  // namespace engine
