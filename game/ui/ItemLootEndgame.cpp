/*
 * Fills one loot cell and grants its contents in the same step. Init draws a blueprint kind or
 * takes gold, adds it to the equipment store or the profile, and switches the pictures to match.
 * Calling Init again therefore grants again; it is not a mere redraw.
 */
#include "game/ui/ItemLootEndgame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/DataAssets.h"
#include "game/core/GameManager.h"
#include "game/core/NimbraExtensions.h"
#include "game/data/Profile.h"
#include "game/equipment/DataRarityEffect.h"
#include "game/equipment/EquipmentDataManager.h"

namespace game {

namespace {
void SetShown(const engine::SceneRef<engine::Image>& ref, bool shown) {
    if (engine::Image* image = ref.Get())
        image->gameObject().SetActive(shown);
}
}  // namespace

void ItemLootEndgame::Awake() {
    m_icons = LoadDataAsset<DataResources>(data, "ItemLootEndgame");
}

void ItemLootEndgame::Init(LootType lootType, int quantity) {
    // Shuffles the configured list in place, so its front element is the random draw and the new
    // order stays for the next fill.
    NimbraExtensions::Shuffle(arrResource);
    if (txtQuantity)
        txtQuantity->SetText("X" + std::to_string(quantity));
    // Recorded before anything is granted, so Granted() answers DESIGN even when the blueprint
    // list is empty and nothing is added.
    m_granted = lootType;
    switch (lootType) {
        case LootType::DESIGN: {
            if (arrResource.empty()) {
                engine::log::Warning("{}: no blueprint kinds to draw from; nothing granted",
                                     gameObject().Name());
                return;
            }
            m_grantedKind = arrResource.front();
            if (EquipmentDataManager* store = EquipmentDataManager::Instance())
                store->AddResource(m_grantedKind, quantity);
            else
                engine::log::Error("{}: no equipment store to add {} blueprints to", gameObject().Name(),
                                   quantity);
            // The kind's number is the index into the picture table. When the table did not load
            // or is too short, the icon keeps its previous sprite, though the blueprints were
            // already added above.
            const auto kind = static_cast<std::size_t>(m_grantedKind);
            if (engine::Image* icon = imgIcon.Get();
                icon && m_icons && kind < m_icons->dictResourceInfos.size())
                icon->sprite = m_icons->dictResourceInfos[kind].iconResource;
            SetShown(imgIcon, true);
            SetShown(imgBorder, false);
            SetShown(iconGold, false);
            return;
        }
        case LootType::GOLD: {
            // Without a game manager or a profile in it, the gold is added through a temporary
            // Profile.
            GameManager* gm = GameManager::Instance();
            if (gm && gm->GetProfile())
                gm->GetProfile()->AddGold(quantity, kGoldReason);
            else
                Profile().AddGold(quantity, kGoldReason);
            SetShown(imgBorder, false);
            SetShown(iconGold, true);
            SetShown(imgIcon, false);
            return;
        }
    }
}

}  // namespace game
