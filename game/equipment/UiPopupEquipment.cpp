/*
 * Shows one item and lets the player equip, level up or refund it. SetEquipmentToShow must come
 * before Show, which fills the widgets through Init. Equipping and unequipping close the pop-up,
 * move the item between the owned list and its slot in EquipmentDataManager, and finish in
 * AfterSlotChange. Both level-ups check the costs, pay, raise the level and finish in
 * StoreLevelledItem, which saves and runs Init again. Whether the item is in the inventory is
 * looked up on demand and decides the button's caption, its action and where a levelled item is
 * stored.
 */
#include "game/equipment/UiPopupEquipment.h"

#include "engine/core/Log.h"
#include "game/combat/SkinChanger.h"
#include "game/core/CommonConst.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/Profile.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/PellamExtensions.h"
#include "game/equipment/StringHelper.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/services/Analytics.h"
#include "game/ui/UiSound.h"

namespace game {
namespace {

// Null when the brain or its screen is absent; callers then skip the redraw or the refresh.
UiEquipmentSystem* Screen() {
    UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    return brain ? brain->UiEquipmentSystem_.Get() : nullptr;
}

InventoryManager* Inventory() {
    UiEquipmentSystem* screen = Screen();
    return screen ? screen->inventoryManager.Get() : nullptr;
}

// Builds "have/need" and colours only the owned part when it falls short. With plain numbers and
// the default alert colour, 3 of 5 gives "<color=#FF4040>3</color>/5", while 5 of 5 stays "5/5"
// because an exact match is enough.
std::string Price(long long have, long long need, const std::string& alert, bool large) {
    const std::string h = large ? PellamExtensions::FormatLargeNumber(have) : std::to_string(have);
    const std::string n = large ? PellamExtensions::FormatLargeNumber(need) : std::to_string(need);
    if (have < need)
        return "<color=" + alert + ">" + h + "</color>/" + n;
    return h + "/" + n;
}

// Both level-ups, one level or as many as the player can afford, pay under the same reason, and
// the payment is reported to analytics under it too.
void PayLevelUpGold(Profile& profile, std::int64_t gold) {
    // AddGold takes a signed change, so a payment is the negated price.
    profile.AddGold(-GoldAsInt(gold), StringHelper::PAY_GOLD_MAX_LEVEL);
    Analytics::LogEventByName(StringHelper::PAY_GOLD_MAX_LEVEL);
}

void SetActive(const engine::SceneRef<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* o = ref.Get())
        o->SetActive(active);
}

// Overload for references to components: it switches the whole object that owns the component, so
// a hidden button disappears instead of merely going inert.
template <class T>
void SetActive(const engine::SceneRef<T>& ref, bool active) {
    if (T* c = ref.Get())
        c->gameObject().SetActive(active);
}

}  // namespace

void UiPopupEquipment::Awake() {
    if (btnClose)
        btnClose->onClick.Add(this, &UiPopupEquipment::OnClickBtnClose);
    if (btnCloseBg)
        btnCloseBg->onClick.Add(this, &UiPopupEquipment::OnClickBtnCloseBg);
    if (btnUn_Equip)
        btnUn_Equip->onClick.Add(this, &UiPopupEquipment::OnClickBtnUnOrEquip);
    if (btnLevelUp)
        btnLevelUp->onClick.Add(this, &UiPopupEquipment::OnClickBtnLevelUp);
    if (btnSell)
        btnSell->onClick.Add(this, &UiPopupEquipment::OnClickBtnMaxLevel);
    if (btnRefund)
        btnRefund->onClick.Add(this, &UiPopupEquipment::OnClickBtnRefund);
}

void UiPopupEquipment::OnDestroy() {
    // Get is checked for each button, so one that is unset or already gone is skipped.
    for (auto* ref : {&btnClose, &btnCloseBg, &btnUn_Equip, &btnLevelUp, &btnSell, &btnRefund}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiPopupEquipment::SetEquipmentToShow(std::shared_ptr<Equipment> equipment, int index) {
    equipmentToShow = std::move(equipment);
    equipmentToShowIndex = index;
}

void UiPopupEquipment::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Without an item the widgets keep what they last showed.
    if (isShow && equipmentToShow)
        Init(equipmentToShow);
}

// A missing screen or inventory counts as "not in the inventory", so the item is then treated as
// equipped.
bool UiPopupEquipment::InInventory() const {
    const InventoryManager* inventory = Inventory();
    return inventory && inventory->IsItemInInventory(equipmentToShow);
}

void UiPopupEquipment::Init(const std::shared_ptr<Equipment>& equipment) {
    // Arms the equip button again. It stands before the early return, so it happens on each fill,
    // including the one after a level-up.
    isClicked = false;
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    const DataStats* stats = store ? store->Stats().get() : nullptr;
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    const DataRarityEffect* look = brain ? brain->RarityEffect() : nullptr;
    // The level cap and prices need the stats, so nothing is drawn without them. The rarity look
    // may be missing: it is passed on to the helpers and checked before the effect texts.
    if (!equipment || store == nullptr || stats == nullptr)
        return;
    const Equipment& e = *equipment;
    const int cap = stats->GetLevelCap(e.Rarity);
    if (txtTitle && e.itemTemplate)
        txtTitle->SetText(GetName2(e.itemTemplate->name).value_or(""));
    // Levels are stored from zero and shown from one: CurrentLevel 0 with a cap of 9 reads 1/10.
    if (txtLvlDisplay)
        txtLvlDisplay->SetText("等级: " + std::to_string(e.CurrentLevel + 1) + "/" + std::to_string(cap + 1));
    if (imgIcon)
        imgIcon->sprite = ItemIcon(e);
    if (txtBtnUn_Equip)
        txtBtnUn_Equip->SetText(
            std::string(InInventory() ? CommonConst::Instance().EQUIP() : CommonConst::Instance().UNEQUIP()));
    // An item at its first level has nothing to give back, so the refund button is hidden.
    SetActive(btnRefund, e.CurrentLevel > 0);

    // A level above the cap counts as capped too. The price area and both level-up buttons give
    // way to the maximum notice, and no prices are worked out.
    const bool atCap = e.CurrentLevel >= cap;
    SetActive(areaUpgradeInfo, !atCap);
    SetActive(btnLevelUp, !atCap);
    SetActive(btnSell, !atCap);
    SetActive(areaTxtMaxUpgrade, atCap);
    if (!atCap) {
        const long long gold = Profile{}.GetGold();
        if (txtGoldToUpgrade)
            txtGoldToUpgrade->SetText(
                Price(gold, stats->GetGoldRequiredForLevelUp(e), stringColorAlert, true));
        const ResourceType kind = e.UpgradeBlueprint();
        if (txtResourceToUpgrade)
            txtResourceToUpgrade->SetText(Price(store->GetResource(kind).quantity,
                                                stats->GetNumberOfResourceTypeRequiredForLevelUp(e),
                                                stringColorAlert, false));
        const DataResources* resources = brain ? brain->Resources() : nullptr;
        const int k = static_cast<int>(kind);
        // The kind is range-checked because it indexes the resource table directly.
        if (imgIconResourceToUpgrade && resources && k >= 0 && k < kResourceTypeCount)
            imgIconResourceToUpgrade->sprite =
                resources->dictResourceInfos[static_cast<std::size_t>(k)].iconResource;
    }

    const int slot = static_cast<int>(e.EquipmentType);
    // An unknown slot type only loses its stat display; the borders and effect lines below are
    // still drawn.
    if (slot < 0 || slot >= kEquipmentTypeCount) {
        engine::log::Error("This equipment type {} is not implemented to its display stats!!!", slot);
    } else {
        const StatsType stat = DataStats::SlotStat(e.EquipmentType);
        if (imgStatDisplay)
            imgStatDisplay->sprite = arrStatsBackground[stat == StatsType::ATTACK ? 0 : 1];
        if (txtStatDisplay)
            txtStatDisplay->SetText("+" + std::to_string(stats->GetStatAmount(e, stat)));
    }
    if (imgIconBorder) {
        imgIconBorder->sprite = RarityBorder(look, e.Rarity);
        imgIconBorder->color = RarityColour(look, e.Rarity);
    }
    if (imgTitleBorder) {
        imgTitleBorder->sprite = RarityTitleBar(look, e.Rarity);
        imgTitleBorder->color = RarityColour(look, e.Rarity);
    }
    for (int r = 0; r < kRarityCount; ++r) {
        ItemSkillDisplay* line = dictEffectDisplays[static_cast<std::size_t>(r)].Get();
        if (line == nullptr || !e.itemTemplate)
            continue;
        const auto rarity = static_cast<Rarity>(r);
        if (look)
            line->SetTextEffecTDes(
                look->GetEffectDes(e.itemTemplate->arrEffects[static_cast<std::size_t>(r)], rarity));
        const bool unlocked = rarity != Rarity::COMMON && e.Rarity >= rarity;
        line->ToggleImgLock(!unlocked);
        line->SetTextEffectColor(unlocked ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
    }
}

// ----- equip and unequip -----

void UiPopupEquipment::OnClickBtnUnOrEquip() {
    if (isClicked)
        return;
    isClicked = true;
    UiSound::Click();
    // Read before Equip or UnEquip moves the item, since the move changes the answer.
    const bool equip = InInventory();
    OnClosePopupPressed();
    if (equip)
        Equip();
    else
        UnEquip();
}

// The callers update the store before this runs, because the slot, inventory and preview are told
// to redraw without being handed the new item.
void UiPopupEquipment::AfterSlotChange(EquipmentType slot) {
    if (UiEquipmentSystem* screen = Screen()) {
        if (screen->equipSlotManager)
            screen->equipSlotManager->InitEquip(slot);
        if (screen->inventoryManager)
            screen->inventoryManager->Init();
        if (auto* preview = screen->previewCharacter.Get())
            preview->Init();
    }
    // Sent even when there is no screen to redraw, so listeners still learn of the change.
    EventManager::Broadcast(Events::PlayerChangeEquipmentEvent);
}

// Swaps the shown item with the one in its slot. With A and B in the owned list and C equipped,
// equipping A leaves B and C in the list and A in the slot.
void UiPopupEquipment::Equip() {
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (store == nullptr || !equipmentToShow)
        return;
    const EquipmentType slot = equipmentToShow->EquipmentType;
    store->RemoveEquipment(equipmentToShow);
    // The old item must be fetched before the slot is overwritten below, or it would be lost. An
    // empty slot gives null and adds nothing to the list.
    if (auto previous = store->GetCurrentEquippedEquipment(slot))
        store->AddEquipment(previous);
    store->SaveAllEquipments();
    store->SetCurrentEquippedEquipment(slot, equipmentToShow);
    AfterSlotChange(slot);
}

// The shown item only names the slot; what returns to the owned list is whatever the store holds
// there.
void UiPopupEquipment::UnEquip() {
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (store == nullptr || !equipmentToShow)
        return;
    const EquipmentType slot = equipmentToShow->EquipmentType;
    if (auto item = store->GetCurrentEquippedEquipment(slot))
        store->AddEquipment(item);
    store->SaveAllEquipments();
    // Null marks the slot as empty.
    store->SetCurrentEquippedEquipment(slot, nullptr);
    AfterSlotChange(slot);
}

// ----- levels -----

void UiPopupEquipment::StoreLevelledItem() {
    // Both level-up handlers return early without a store or an item, so neither is checked again
    // here.
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    // The index is meaningful only for an item in the owned list; an equipped one carries −1 and
    // has to go through its slot.
    if (InInventory())
        store->SetEquipmentByIndex(equipmentToShowIndex, equipmentToShow);
    else
        store->SetCurrentEquippedEquipment(equipmentToShow->EquipmentType, equipmentToShow);
    store->SaveAllEquipments();
    // The next level has its own price and may be the cap, so the whole pop-up is filled again.
    Init(equipmentToShow);
}

// Every check comes before the first payment, so a refusal changes nothing. With 1000 gold, 12
// blueprints and a price of 300 gold and 5 blueprints, the player ends with 700 and 7, and the
// item is one level higher.
void UiPopupEquipment::OnClickBtnLevelUp() {
    UiSound::Click();
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    const DataStats* stats = store ? store->Stats().get() : nullptr;
    if (stats == nullptr || !equipmentToShow)
        return;
    Equipment& e = *equipmentToShow;
    if (e.CurrentLevel >= stats->GetLevelCap(e.Rarity))
        return;
    Profile profile;
    // Both costs are taken from the item as it stands, so they have to be read before
    // IncreaseLevel.
    const std::int64_t price = stats->GetGoldRequiredForLevelUp(e);
    if (profile.GetGold() < price) {
        engine::log::InfoText("没有足够的金币");
        return;
    }
    const ResourceType kind = e.UpgradeBlueprint();
    // This is a local copy; the reduced quantity takes effect only through SetResource below.
    Resource owned = store->GetResource(kind);
    const int need = stats->GetNumberOfResourceTypeRequiredForLevelUp(e);
    if (owned.quantity < need) {
        engine::log::InfoText("NOT ENOUGH MATERIAL RUI BAN TRE OI");
        return;
    }
    PayLevelUpGold(profile, price);
    owned.quantity -= need;
    store->SetResource(kind, owned);
    e.IncreaseLevel(1);
    StoreLevelledItem();
}

// Checks first that a single level is affordable, so that the player gets a message about what is
// short, and only then works out how many levels to buy.
void UiPopupEquipment::OnClickBtnMaxLevel() {
    UiSound::Click();
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    const DataStats* stats = store ? store->Stats().get() : nullptr;
    if (stats == nullptr || !equipmentToShow)
        return;
    Equipment& e = *equipmentToShow;
    Profile profile;
    const int gold = profile.GetGold();
    if (gold < stats->GetGoldRequiredForLevelUp(e)) {
        engine::log::ErrorText("NOT ENOUGH GOLD RUI BAN TRE OI");
        return;
    }
    const ResourceType kind = e.UpgradeBlueprint();
    Resource owned = store->GetResource(kind);
    if (owned.quantity < stats->GetNumberOfResourceTypeRequiredForLevelUp(e)) {
        engine::log::InfoText("NOT ENOUGH MATERIAL RUI BAN TRE OI");
        return;
    }
    std::int64_t paidGold = 0;
    int paidBlueprints = 0;
    // The player's gold and blueprints go in as the budget. The number of levels comes back as the
    // result, and their total cost in paidGold and paidBlueprints.
    const int levels =
        stats->GetGoldAndResourcesRequiredForMaxLevel(e, gold, owned.quantity, paidGold, paidBlueprints);
    // With no level to gain, nothing is paid or saved.
    if (levels <= 0)
        return;
    PayLevelUpGold(profile, paidGold);
    engine::log::DebugText("REQUIRED GOLD NE CHU BE DAN " + std::to_string(paidGold));
    owned.quantity -= paidBlueprints;
    store->SetResource(kind, owned);
    e.IncreaseLevel(levels);
    StoreLevelledItem();
}

// ----- closing -----

void UiPopupEquipment::OnClickBtnRefund() {
    UiSound::Click();
    UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    if (UICanvas* refund = brain ? brain->UiPopupRefund_.Get() : nullptr) {
        // The pop-up is held as a UICanvas, so the cast reaches across to its IRefundTarget side.
        // The item must be handed over before Show, which fills the refund pop-up from it.
        if (auto* target = dynamic_cast<IRefundTarget*>(refund))
            target->SetEquipmentToRefund(equipmentToShow, equipmentToShowIndex);
        refund->Show(true);
    }
}

void UiPopupEquipment::OnClickBtnClose() {
    UiSound::Click();
    OnClickBtnCloseBg();
}

// Shared by the close button, which adds the click sound. The refresh lets the equipment screen
// pick up levels bought while the pop-up was open.
void UiPopupEquipment::OnClickBtnCloseBg() {
    OnClosePopupPressed();
    if (UiEquipmentSystem* screen = Screen())
        screen->OnRefresh.Emit();
}

}  // namespace game
