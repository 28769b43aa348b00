/*
 * Keeps the enemies and allies lists in step with what is inside the trigger volume. Enter and
 * exit events add and remove entries by the layer of the object, and RemoveDead sweeps out those
 * that died or were hidden while still inside.
 */
#include "game/combat/PlayerVisionCollideHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/Damageable.h"

namespace game {

namespace {

void AddOnce(std::vector<engine::Ref<Damageable>>& list, Damageable* d) {
    if (std::find(list.begin(), list.end(), engine::Ref<Damageable>(d)) == list.end())
        list.emplace_back(d);
}

// Does nothing when the entry is absent, and keeps the order of the others.
void RemoveFrom(std::vector<engine::Ref<Damageable>>& list, Damageable* d) {
    list.erase(std::remove(list.begin(), list.end(), engine::Ref<Damageable>(d)), list.end());
}

// The null test comes first, so a reference to a destroyed object is never followed.
void DropDead(std::vector<engine::Ref<Damageable>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const engine::Ref<Damageable>& d) {
                                  return !d || !d->enabled() || !d->gameObject().activeInHierarchy();
                              }),
               list.end());
}

}  // namespace

void PlayerVisionCollideHandler::OnTriggerEnter(engine::Collider& other) {
    auto* damageable = other.gameObject().GetComponent<Damageable>();
    if (damageable == nullptr)
        return;
    // The two masks are tested separately, so a layer in both puts the object in both lists.
    const int layer = other.gameObject().layer();
    if (AlliesLayer.Contains(layer))
        AddOnce(allies, damageable);
    if (EnemiesLayer.Contains(layer))
        AddOnce(enemies, damageable);
}

void PlayerVisionCollideHandler::OnTriggerExit(engine::Collider& other) {
    auto* damageable = other.gameObject().GetComponent<Damageable>();
    if (damageable == nullptr)
        return;
    // Read again at exit, so an object has to keep its layer while in sight to be removed here.
    const int layer = other.gameObject().layer();
    if (AlliesLayer.Contains(layer))
        RemoveFrom(allies, damageable);
    if (EnemiesLayer.Contains(layer))
        RemoveFrom(enemies, damageable);
}

void PlayerVisionCollideHandler::RemoveDead() {
    DropDead(enemies);
    DropDead(allies);
}

void PlayerVisionCollideHandler::Update() {
    RemoveDead();
}

void PlayerVisionCollideHandler::OnDisable() {
    // The physics layer sends the exits of every pair when the volume leaves the world.
    RemoveDead();
}

}  // namespace game
