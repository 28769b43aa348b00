/*
 * Fills the loot cells of an end screen and hooks up its optional buttons. Init turns the result
 * into two amounts, then walks the configured cells and fills or hides each one. The lose screen
 * calls Show(true) before Init.
 */
#include "game/ui/UiLootEndgame.h"

#include <algorithm>
#include <iterator>

namespace game {

void UiLootEndgame::Awake() {
    if (btnClose)
        btnClose->onClick.Add(this, &UiLootEndgame::OnClickBtnClose);
    if (btnRematch)
        btnRematch->onClick.Add(this, &UiLootEndgame::OnClickBtnRematch);
    if (btnHome)
        btnHome->onClick.Add(this, &UiLootEndgame::OnClickBtnHome);
}

void UiLootEndgame::OnDestroy() {
    for (auto* ref : {&btnClose, &btnRematch, &btnHome}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiLootEndgame::Init(UiTop* /*top*/, bool isWin) {
    if (winBtnGroup)
        winBtnGroup->SetActive(isWin);
    if (lostBtnGroup)
        lostBtnGroup->SetActive(!isWin);
    const int gold = std::max(0, isWin ? winBaseGold : loseGold);
    const int designs = std::max(0, isWin ? winDesignQuantity : loseDesignQuantity);
    const struct {
        LootType type;
        int quantity;
    } cells[] = {{LootType::GOLD, gold}, {LootType::DESIGN, designs}};
    for (std::size_t i = 0; i < arrItemLoot.size(); ++i) {
        ItemLootEndgame* cell = arrItemLoot[i].Get();
        if (cell == nullptr)
            continue;
        // Cells pair with amounts by index: a win with the default values puts 100 gold in cell 0
        // and 2 designs in cell 1, and switches a third cell off. An amount of 0 also skips the
        // cell's Init.
        const bool used = i < std::size(cells) && cells[i].quantity > 0;
        cell->gameObject().SetActive(used);
        if (used)
            cell->Init(cells[i].type, cells[i].quantity);
    }
}

void UiLootEndgame::OnClickBtnClose() {
    // The screen base's back plays the button sound.
    OnBackPressed();
}

}  // namespace game
