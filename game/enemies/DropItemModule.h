#pragma once
// The loot a zombie scatters once per death: gold (one more drop than the configured amount),
// coins by chance, and one equipment resource in six. Every drop is a pooled copy; a template the
// pool has no copies of is logged by the pool and skipped.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

struct DropItemModuleConfig {
    engine::TemplateRef goldDrop;
    // amountGold + 1 gold drops when at least 1, none otherwise.
    int amountGold = 0;
    engine::TemplateRef coinDrop;
    // amountCoin + 1 coin drops when the chance comes up, none when amountCoin is below 1.
    int amountCoin = 0;
    // Percent chance of the coin drop: a draw r in 1..99 drops when r < dropRate, so 100 always
    // drops and 1 never does.
    int dropRate = 0;
    engine::TemplateRef weaponResource;
    engine::TemplateRef backpackResource;
    engine::TemplateRef helmetResource;
    engine::TemplateRef armorResource;
    engine::TemplateRef bootResource;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DropItemModuleConfig, goldDrop, amountGold, coinDrop,
                                                amountCoin, dropRate, weaponResource, backpackResource,
                                                helmetResource, armorResource, bootResource)
};

class DropItemModule : public engine::Component, public DropItemModuleConfig {
public:
    using Config = DropItemModuleConfig;

    // Metres above the zombie where gold and resources appear (they hop down to the ground).
    static constexpr float kDropHeight = 8.0f;

    void DropItems();

private:
    void Spawn(const engine::TemplateRef& tmpl, int count, float raise);
};

}  // namespace game
