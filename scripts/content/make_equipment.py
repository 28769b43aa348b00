#!/usr/bin/env python3
"""Writes the equipment catalogue, its stat and cost tables, the rarity looks, the blueprint icons
and the soldier's stat upgrade table under assets/data.

Run from anywhere after changing a number here (`--out DIR` writes into another assets folder, as
the tests do to check the committed files are what this script makes). The catalogue follows the
catalogue tools' rules: Id equals name, the blueprint is the slot's, weapons are numbered 0.. in the
order of the soldier's guns and armour 1.. per slot; upgrade prices follow the level-up cost table.
"""
import argparse
import json
import os

RARITIES = ["COMMON", "RARE", "EPIC", "MYTHICAL", "LEGENDARY"]
SLOTS = ["Weapon", "Backpack", "Helmet", "Armor", "Boot"]
BLUEPRINTS = ["Blueprint_Weapon", "Blueprint_Backpack", "Blueprint_Helmet", "Blueprint_Armor", "Blueprint_Boot"]
STATS = ["HEALTH", "ATTACK", "DEFENSE"]
EFFECTS = ["ATK", "DEF", "HP", "SKILL"]
EFFECT = {name: i for i, name in enumerate(EFFECTS)}

# The nine guns in the order of WeaponType and of the soldier's gun list.
WEAPONS = ["PISTOL", "UZI", "SHOTGUN", "AK47", "MACHINE GUN", "ROCKET GUN", "FLAME GUN", "TESLA GUN", "LAZER GUN"]
SETS = ["PRIVATE", "CORPORAL", "SERGEANT", "MAJOR", "COLONEL", "CAPTAIN"]
ARMOUR_SLOTS = ["BACKPACK", "HELMET", "ARMOR", "BOOT"]

# Levels per rarity: a rarer item grows further.
LEVELS = [10, 20, 30, 40, 50]

# Per slot, the stat it gives (base value of a new item and growth per level, by rarity). Weapon
# and backpack give attack, the other three health; defence rows are kept small and unread.
SLOT_STATS = {
    "Weapon": {"ATTACK": ([6, 12, 20, 32, 48], [1, 1, 2, 2, 3]), "DEFENSE": ([0, 0, 1, 1, 2], [0, 0, 0, 0, 0])},
    "Backpack": {"ATTACK": ([2, 4, 7, 11, 16], [1, 1, 1, 2, 2]), "DEFENSE": ([1, 1, 2, 2, 3], [0, 0, 0, 0, 0])},
    "Helmet": {"HEALTH": ([20, 40, 70, 110, 160], [2, 4, 6, 8, 12]), "DEFENSE": ([1, 2, 3, 4, 5], [0, 0, 0, 0, 0])},
    "Armor": {"HEALTH": ([30, 60, 100, 150, 220], [3, 5, 8, 11, 15]), "DEFENSE": ([2, 3, 4, 5, 6], [0, 0, 0, 0, 0])},
    "Boot": {"HEALTH": ([15, 30, 50, 80, 120], [2, 3, 5, 7, 10]), "DEFENSE": ([1, 1, 2, 3, 4], [0, 0, 0, 0, 0])},
}

# The effect line each rarity tier shows, per slot.
SLOT_EFFECTS = {
    "Weapon": ["ATK", "ATK", "ATK", "ATK", "SKILL"],
    "Backpack": ["ATK", "ATK", "ATK", "DEF", "SKILL"],
    "Helmet": ["HP", "HP", "DEF", "DEF", "SKILL"],
    "Armor": ["HP", "HP", "DEF", "DEF", "SKILL"],
    "Boot": ["HP", "HP", "HP", "DEF", "SKILL"],
}

# Level-up prices by level reached (from 1): (up to, gold per level reached, blueprints).
COST_BANDS = [(4, 100, 1), (6, 200, 2), (9, 300, 3), (14, 500, 5), (29, 600, 10), (49, 700, 15), (69, 800, 20)]
TOP_BAND = (None, 1000, 25)

RARITY_LOOK = {
    "COMMON": [0.62, 0.64, 0.66, 1.0],
    "RARE": [0.22, 0.62, 1.0, 1.0],
    "EPIC": [0.66, 0.32, 0.92, 1.0],
    "MYTHICAL": [1.0, 0.42, 0.12, 1.0],
    "LEGENDARY": [1.0, 0.82, 0.1, 1.0],
}
BUFF_PERCENT = {"ATK": [0, 5, 10, 15, 20], "DEF": [0, 3, 6, 10, 15], "HP": [0, 5, 10, 15, 20], "SKILL": [0, 0, 0, 0, 0]}

# Soldier upgrades: levels per stat, the price of the first level, default value and step per level.
STAT_LEVELS = 30
STAT_DEFAULTS = [("Health", 0, 200, 20), ("Defense", 1, 0, 1), ("Attack", 2, 10, 1)]
FIRST_COST = 50


def sprite_id(text):
    return text.lower().replace(" ", "_")


def template(slot_index, name, ordinal, weapon_type, item_set):
    slot = SLOTS[slot_index]
    return {
        "isWeapon": slot == "Weapon",
        "isItemSetEffect": False,
        "Id": name,
        "ordinalNumber": ordinal,
        "name": name,
        "description": "",
        "resourceToUpgrade": slot_index,
        "arrEffects": [EFFECT[e] for e in SLOT_EFFECTS[slot]],
        "arrUpgradeIcons": ["item_%s_%s" % (sprite_id(name), r.lower()) for r in RARITIES],
        "weaponType": weapon_type,
        "itemSet": item_set,
    }


def catalogue():
    lists = {slot: [] for slot in SLOTS}
    for i, name in enumerate(WEAPONS):
        # Guns belong to no set; the lowest rank is written for the field's sake.
        lists["Weapon"].append(template(0, name, i, i, 0))
    for slot_index, slot_name in enumerate(ARMOUR_SLOTS, start=1):
        for set_index, set_name in enumerate(SETS):
            lists[SLOTS[slot_index]].append(template(slot_index, "%s %s" % (set_name, slot_name), set_index + 1, 0,
                                                     set_index))
    return {
        "dictEquipmentTypeIcons": {slot: "slot_%s" % slot.lower() for slot in SLOTS},
        "dictItemTemplates": lists,
    }


def band(level_reached):
    for up_to, gold, blueprints in COST_BANDS:
        if level_reached <= up_to:
            return gold, blueprints
    return TOP_BAND[1], TOP_BAND[2]


def stats():
    prices = []
    for i in range(LEVELS[-1] - 1):
        gold, blueprints = band(i + 1)
        prices.append({"goldRequired": (i + 1) * gold, "numberOfResourcesTypeRequired": blueprints})
    table = {
        "dictUpgradeResourcesPerLvl": {kind: prices for kind in BLUEPRINTS},
        "dictLevelCapRarityBased": dict(zip(RARITIES, LEVELS)),
    }
    for slot in SLOTS:
        rows = {}
        for stat in STATS:
            base, bonus = SLOT_STATS[slot].get(stat, ([0] * 5, [0] * 5))
            rows[stat] = {"bonusAmountPerLevel": bonus, "baseStat": base}
        table["dictBaseStats_%s" % slot] = rows
    return table


def rarity_effect():
    return {
        "richTxtColorString": "#FFD200",
        "dictRarityBasedSprites": {
            r: {"borderSprite": "frame_%s" % r.lower(), "titleBarSprite": "titlebar_%s" % r.lower(),
                "rarityColor": RARITY_LOOK[r]} for r in RARITIES},
        "dictRarityBasedBuffAmount": BUFF_PERCENT,
    }


def resources():
    return {"dictResourceInfos": {kind: {"iconResource": "icon_%s" % kind.lower()} for kind in BLUEPRINTS}}


def player_stats():
    lists = {}
    for name, _, default, step in STAT_DEFAULTS:
        lists[name] = [{"level": i + 1, "cost": FIRST_COST + 50 * i, "stat": default + step * i}
                       for i in range(STAT_LEVELS)]
    return {
        "dictStatTemplates": lists,
        "defaultStatSettings": [{"statType": t, "defaultCostValue": FIRST_COST, "defaultStatValue": default}
                                for _, t, default, _ in STAT_DEFAULTS],
    }


def write(root, relative, value):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                        help="assets folder to write into (default: the repository's)")
    out = parser.parse_args().out
    write(out, "data/equipment/item_templates.json", catalogue())
    write(out, "data/equipment/stats.json", stats())
    write(out, "data/equipment/rarity_effect.json", rarity_effect())
    write(out, "data/equipment/resources.json", resources())
    write(out, "data/player_stats.json", player_stats())


if __name__ == "__main__":
    main()
