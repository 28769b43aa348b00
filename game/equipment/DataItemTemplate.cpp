/*
 * Loads and saves the equipment catalogue, answers lookups in it and rewrites its derived fields
 * in bulk. Reading goes from slot keys to array indices through SlotOfKey, and each template's
 * field names are checked before it is converted. The lookups share Templates, so a slot value
 * outside the enum behaves like an empty list and gives null. The pointers they return point into
 * the catalogue's own vectors and hold until that list is changed or reloaded. GetName2 stands
 * apart: it turns an item's name into its display text.
 */
#include "game/equipment/DataItemTemplate.h"

#include <set>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Random.h"
#include "game/core/CommonConst.h"

namespace game {
namespace {

// The slot named by a map key of the catalogue file.
EquipmentType SlotOfKey(const std::string& key) {
    // Tries each slot's member name in turn. The comparison is exact, so "weapon" does not match
    // "Weapon" and ends in the throw below.
    for (int i = 0; i < kEquipmentTypeCount; ++i) {
        if (EquipmentTypeName(static_cast<EquipmentType>(i)) == key)
            return static_cast<EquipmentType>(i);
    }
    throw std::runtime_error("'" + key +
                             "' is not an equipment slot (Weapon, Backpack, Helmet, Armor, Boot)");
}

// Checks field names alone: an absent field passes, and the types of the values are left to the
// ItemTemplate conversion that follows. A field added to ItemTemplate must be added to this list
// too, or files that use it fail to load.
void RejectUnknownTemplateFields(const nlohmann::json& node, const std::string& where) {
    static const std::set<std::string> kFields = {
        "isWeapon",    "isItemSetEffect",   "Id",         "ordinalNumber",   "name",
        "description", "resourceToUpgrade", "arrEffects", "arrUpgradeIcons", "weaponType",
        "itemSet"};
    if (!node.is_object())
        throw std::runtime_error(where + " is not an object");
    for (const auto& [key, value] : node.items()) {
        if (kFields.count(key) == 0)
            throw std::runtime_error(where + "." + key + " is not a template field");
    }
}

// Templates returns a reference, so its empty answer has to be an object that outlives the call.
const std::vector<ItemTemplate> kNoTemplates;

}  // namespace

const std::vector<ItemTemplate>& DataItemTemplate::Templates(EquipmentType type) const {
    const int index = static_cast<int>(type);
    // The check comes before the cast to an unsigned index, where a negative value would become a
    // huge one.
    if (index < 0 || index >= kEquipmentTypeCount)
        return kNoTemplates;
    return dictItemTemplates[static_cast<std::size_t>(index)];
}

// Compares in catalogue order, so of two templates with the same Id the first wins. An empty `id`
// can match just a template whose Id is empty, and that match is turned into null.
const ItemTemplate* DataItemTemplate::FindTemplate(EquipmentType type, std::string_view id) const {
    for (const ItemTemplate& t : Templates(type)) {
        if (t.Id == id)
            return t.Id.empty() ? nullptr : &t;
    }
    return nullptr;
}

const ItemTemplate* DataItemTemplate::FindWeaponTemplate(WeaponType weaponType) const {
    for (const ItemTemplate& t : Templates(EquipmentType::Weapon)) {
        if (t.weaponType == weaponType)
            return &t;
    }
    return nullptr;
}

const ItemTemplate* DataItemTemplate::GetRandomItemTemplate(EquipmentType type,
                                                            engine::Random& random) const {
    const std::vector<ItemTemplate>& list = Templates(type);
    // An empty list has no valid index, so it must be left before the draw.
    if (list.empty())
        return nullptr;
    // The upper bound passed is the list's size, which relies on Range leaving that bound out:
    // three templates give Range(0, 3), and 0 to 2 are the valid indices.
    return &list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

void DataItemTemplate::AutoSetBoolWeapon() {
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
        for (ItemTemplate& t : dictItemTemplates[static_cast<std::size_t>(slot)])
            t.isWeapon = slot == static_cast<int>(EquipmentType::Weapon);
    }
}

// Makes the name the key FindTemplate searches by. Names should therefore be unique and not empty
// within a slot: a second template of the same name is hidden behind the first, and a nameless one
// cannot be found.
void DataItemTemplate::AutoSetId() {
    for (auto& list : dictItemTemplates) {
        for (ItemTemplate& t : list)
            t.Id = t.name;
    }
}

// Casts the slot number straight to ResourceType, so slot 2 gets the resource with value 2. The
// two enums must keep the same order for an item to be upgraded with its own slot's blueprint.
void DataItemTemplate::AutoSetResourceToUpgrade() {
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
        for (ItemTemplate& t : dictItemTemplates[static_cast<std::size_t>(slot)])
            t.resourceToUpgrade = static_cast<ResourceType>(slot);
    }
}

// Numbers follow list order: three guns get 0, 1, 2 and three helmets get 1, 2, 3. Reordering a
// list and running this again renumbers its templates.
void DataItemTemplate::AutoSetOrdinalNumber() {
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
        // Guns count from 0; the other slots from 1, leaving 0 to the bare model.
        int next = slot == static_cast<int>(EquipmentType::Weapon) ? 0 : 1;
        for (ItemTemplate& t : dictItemTemplates[static_cast<std::size_t>(slot)])
            t.ordinalNumber = next++;
    }
}

// Flips each flag separately instead of setting one common value, so a mixed list stays mixed and
// a second run restores it.
void DataItemTemplate::ToggleItemSetEffectAll() {
    for (auto& list : dictItemTemplates) {
        for (ItemTemplate& t : list)
            t.isItemSetEffect = !t.isItemSetEffect;
    }
}

void DataItemTemplate::ToggleItemSetEffectWeapon() {
    for (ItemTemplate& t : dictItemTemplates[static_cast<std::size_t>(EquipmentType::Weapon)])
        t.isItemSetEffect = !t.isItemSetEffect;
}

void from_json(const nlohmann::json& j, DataItemTemplate& data) {
    // Starts from an empty catalogue because templates are appended below. Without the reset,
    // reading into a filled object would double its lists.
    data = DataItemTemplate{};
    for (const auto& [key, value] : j.items()) {
        if (key != "dictEquipmentTypeIcons" && key != "dictItemTemplates")
            throw std::runtime_error(key + " is not a catalogue field");
    }
    if (auto icons = j.find("dictEquipmentTypeIcons"); icons != j.end()) {
        for (const auto& [key, value] : icons->items())
            data.dictEquipmentTypeIcons[static_cast<std::size_t>(SlotOfKey(key))] = value.get<std::string>();
    }
    if (auto lists = j.find("dictItemTemplates"); lists != j.end()) {
        for (const auto& [key, value] : lists->items()) {
            const EquipmentType slot = SlotOfKey(key);
            auto& list = data.dictItemTemplates[static_cast<std::size_t>(slot)];
            for (std::size_t i = 0; i < value.size(); ++i) {
                // Gives the place for error messages, such as "dictItemTemplates.Weapon[2]" for
                // the third gun.
                const std::string where = "dictItemTemplates." + key + "[" + std::to_string(i) + "]";
                RejectUnknownTemplateFields(value[i], where);
                try {
                    list.push_back(value[i].get<ItemTemplate>());
                } catch (const std::exception& e) {
                    // The conversion's own message does not say which template it was reading, so
                    // the place is put in front and the error thrown anew.
                    throw std::runtime_error(where + ": " + e.what());
                }
            }
        }
    }
}

// Writes every slot, also those with an empty icon or list, under the key names that SlotOfKey
// reads back.
void to_json(nlohmann::json& j, const DataItemTemplate& data) {
    j = nlohmann::json::object();
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
        const std::string key = EquipmentTypeName(static_cast<EquipmentType>(slot));
        j["dictEquipmentTypeIcons"][key] = data.dictEquipmentTypeIcons[static_cast<std::size_t>(slot)];
        j["dictItemTemplates"][key] = data.dictItemTemplates[static_cast<std::size_t>(slot)];
    }
}

std::optional<std::string> GetName2(std::optional<std::string_view> name) {
    // No name is passed on as no name, which also keeps the dereferences below valid.
    if (!name)
        return std::nullopt;
    // Keys and values are views of string literals, which live as long as the program, so the
    // table can hold them without copies. It is built once, on the first call that has a name.
    static const std::unordered_map<std::string_view, std::string_view> kChinese = {
        {"PISTOL", "手枪"},
        {"UZI", "乌兹冲锋枪"},
        {"SHOTGUN", "霰弹枪"},
        {"AK47", "AK47突击步枪"},
        {"MACHINE GUN", "机枪"},
        {"ROCKET GUN", "火箭枪"},
        {"FLAME GUN", "火焰枪"},
        {"TESLA GUN", "特斯拉枪"},
        {"LAZER GUN", "激光枪"},
        {"PRIVATE BACKPACK", "列兵背包"},
        {"PRIVATE HELMET", "列兵头盔"},
        {"PRIVATE ARMOR", "列兵盔甲"},
        {"PRIVATE BOOT", "列兵靴子"},
        {"CORPORAL BACKPACK", "下士背包"},
        {"CORPORAL HELMET", "下士头盔"},
        {"CORPORAL ARMOR", "下士盔甲"},
        {"CORPORAL BOOT", "下士靴子"},
        {"SERGEANT BACKPACK", "中士背包"},
        {"SERGEANT HELMET", "中士头盔"},
        {"SERGEANT ARMOR", "中士盔甲"},
        {"SERGEANT BOOT", "中士靴子"},
        {"MAJOR BACKPACK", "少校背包"},
        {"MAJOR HELMET", "少校头盔"},
        {"MAJOR ARMOR", "少校盔甲"},
        {"MAJOR BOOT", "少校靴子"},
    };
    if (CommonConst::Instance().isChinesization) {
        // The match is exact and in capitals: "PISTOL" is translated, "Pistol" falls through and
        // is returned as it came.
        if (auto it = kChinese.find(*name); it != kChinese.end())
            return std::string(it->second);
    }
    return std::string(*name);
}

}  // namespace game
