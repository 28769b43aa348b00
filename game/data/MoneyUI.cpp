/*
 * Reads the stored gold on every Update, so the display needs no change notification.
 */
#include "game/data/MoneyUI.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/PlayerDataManager.h"

namespace game {

void MoneyUI::Update() {
    if (auto* text = GetComponent<engine::Text>())
        text->SetText(std::to_string(PlayerDataManager::GetGold()));
}

}  // namespace game
