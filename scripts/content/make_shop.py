#!/usr/bin/env python3
"""Writes the shop's content, assets/data/shop.json: gold packs (the first one is the free daily
gift), the free gems of the three daily claims, which offer kind each daily slot sells, the daily
pools per offer kind, the turret prices and the crate prices.

Run from anywhere after changing a number here (`--out DIR` writes into another assets folder, as
the tests do to check the committed file is what this script makes).
"""
import argparse
import json
import os

# ShopItemType and CurrencyType numbers as the game stores them.
GEM, GOLD, DESIGN, EQUIPMENT = 0, 1, 2, 3
PAY_VIDEO, PAY_FREE, PAY_GOLD, PAY_GEM = 0, 1, 2, 3
BLUEPRINTS = range(5)  # one blueprint kind per equipment slot

# Gems paid and gold given per pack; the shop hands the first one out free once a day.
GOLD_PACKS = [(50, 2000), (100, 12000), (450, 60000), (900, 130000)]
FREE_GEMS = [20, 30, 50]
# Daily slots 1..5 (slot 0 is the free gems): what each one offers.
SLOT_KINDS = {1: EQUIPMENT, 2: EQUIPMENT, 3: DESIGN, 4: DESIGN, 5: EQUIPMENT}
# Blueprint offers: a small bundle for gold, a larger one for gems, for every kind.
BLUEPRINT_OFFERS = [(5, PAY_GOLD, 300), (10, PAY_GEM, 8)]
# Equipment offers: slot, currency, price (the rarity is rolled when the offer is made).
EQUIPMENT_OFFERS = [(0, PAY_GEM, 300), (1, PAY_GEM, 240), (2, PAY_GEM, 200), (3, PAY_GEM, 220), (4, PAY_GEM, 200),
                    (1, PAY_GOLD, 40000), (4, PAY_GOLD, 35000)]
TURRETS = [("machine", 300), ("tesla", 500), ("rocket", 800), ("flame", 1200), ("lazer", 1800)]
CRATES = {"normalCratePrice": 80, "advanceCratePrice": 160}


def shop():
    data = {
        "goldSprite": "icon_coin",
        "gemSprite": "icon_gem",
        "goldShopItems": [{"priceGem": gems, "goldAmount": gold} for gems, gold in GOLD_PACKS],
        "freeGemEachDay": FREE_GEMS,
        "dailyShopSlotType": {str(slot): kind for slot, kind in SLOT_KINDS.items()},
        "dataDailyShopItems": {
            str(DESIGN): [{"resourceType": kind, "quantity": quantity, "currencyType": currency, "pricePerItem": price}
                          for quantity, currency, price in BLUEPRINT_OFFERS for kind in BLUEPRINTS],
            str(EQUIPMENT): [{"equipmentType": slot, "currencyType": currency, "pricePerItem": price}
                             for slot, currency, price in EQUIPMENT_OFFERS],
        },
        "dataTowerShopItems": [{"towerType": i, "towerIcon": "icon_turret_" + name, "priceTower": price}
                               for i, (name, price) in enumerate(TURRETS)],
    }
    data.update(CRATES)
    return data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                        help="assets folder to write into (default: the repository's)")
    path = os.path.join(parser.parse_args().out, "data", "shop.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(shop(), f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
