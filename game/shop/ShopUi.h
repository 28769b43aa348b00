#pragma once
// Small helpers shared by the shop's panels: the player's purse, the "not enough" toast, the
// look of a usable or spent button, and the shown forms of the shop's member names.
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/SceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

class Equipment;
class DataRarityEffect;

namespace shop_ui {

int Gems();
int Gold();
// Adds (or, negative, takes) gems or gold with the analytics reason.
void AddGems(int amount, std::string_view reason);
void AddGold(int amount, std::string_view reason);
// Shows the "not enough" toast with `text`.
void Toast(std::string_view text);

// A button the player can press now, or its faded, untouchable look.
void SetUsable(engine::Button* button, bool usable);
void SetActive(const engine::SceneRef<engine::GameObject>& object, bool active);

// The shown form of a rarity, offer kind or turret kind's member name: its Chinese form under
// the text table's Chinese flag, unchanged otherwise (and for names it does not know).
std::optional<std::string> GetName(std::optional<std::string_view> name);

// The rarity colours of the pity texts, as "#RRGGBB".
std::string HexColour(float r, float g, float b);

}  // namespace shop_ui
}  // namespace game
