#!/usr/bin/env python3
"""Writes the shop screen's templates: assets/ui/shop.json and assets/ui/not_enough.json.

Run from the repository root after changing the layout; the files are committed."""
import json
import sys

W = 1080


def rt(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "config": {"anchorMin": list(amin), "anchorMax": list(amax),
                                               "pivot": list(pivot), "anchoredPosition": list(pos),
                                               "sizeDelta": list(size)}}


def centre(pos, size):
    return rt((0.5, 0.5), (0.5, 0.5), pos, size)


def img(color, sprite="", raycast=True):
    c = {"color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return {"type": "Image", "config": c}


def txt(text, size, color=(1, 1, 1, 1), text_id=None, align="MiddleCenter"):
    c = {"text": text, "fontSize": size, "color": list(color), "alignment": align}
    if text_id:
        c["textId"] = text_id
    return {"type": "Text", "config": c}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def label(name, pos, size, text, fsize, color=(1, 1, 1, 1), text_id=None, active=True):
    return node(name, [centre(pos, size), txt(text, fsize, color, text_id)], active=active)


def button(name, pos, size, color, children=None, active=True):
    return node(name, [centre(pos, size), img(color), {"type": "Button"}, {"type": "CanvasGroup"}],
                children, active)


def panel(name, y, h, title, title_id, comp, children):
    return node(name, [rt((0, 1), (1, 1), (0, -y), (-40, h), (0.5, 1)), img((0.13, 0.12, 0.2, 0.95), raycast=False),
                       comp],
                [label("Title", (0, h / 2 - 45), (800, 70), title, 52, (1, 0.85, 0.3, 1), title_id)] + children)


GOLD = (1, 0.8, 0.2, 1)
GEM = (0.4, 0.85, 1, 1)
ROOT = "UiSurvivorShop/Viewport/Content"


def gem_shop():
    views, entries = [], []
    amounts = [500, 1200, 2500]
    for i in range(3):
        x = (i - 1) * 330
        views.append(f"{ROOT}/GemShop/Gem{i}")
        entries.append({"gemAmount": amounts[i], "icon": "icon_gem"})
        p = f"{ROOT}/GemShop/Gem{i}"
        _ = p
    cells = []
    for i in range(3):
        x = (i - 1) * 330
        p = f"{ROOT}/GemShop/Gem{i}"
        cells.append(node(f"Gem{i}", [centre((x, -40), (300, 330)), img((0.2, 0.22, 0.35, 1)), {"type": "Button"},
                                      {"type": "ItemGemShop", "config": {
                                          "btnPurchase": p, "imgIcon": f"{p}/Icon", "txtAmount": f"{p}/TxtAmount",
                                          "txtPrice": f"{p}/TxtPrice/Label"}}],
                          [node("Icon", [centre((0, 50), (150, 150)), img(GEM, "icon_gem", False)]),
                           label("TxtAmount", (0, -60), (280, 60), "0", 48, GEM),
                           node("TxtPrice", [centre((0, -125), (260, 56)), img((0.25, 0.6, 0.3, 1), raycast=False)],
                                [label("Label", (0, 0), (260, 56), "免费领取", 36, text_id="shop.gem_free")])]))
    return panel("GemShop", 0, 480, "钻石商店", "shop.gem_shop",
                 {"type": "UiGemShop", "config": {"arrItemGem": views, "entries": entries}}, cells)


def turret_pack(y):
    names = ["icon_turret_machine", "icon_turret_tesla", "icon_turret_rocket", "icon_turret_flame",
             "icon_turret_lazer"]
    cells, views = [], []
    for i in range(5):
        x = (i - 2) * 200
        p = f"{ROOT}/TurretPack/Turret{i}"
        views.append(p)
        cells.append(node(f"Turret{i}", [centre((x, -40), (185, 300)), img((0.2, 0.25, 0.3, 1)), {"type": "Button"},
                                         {"type": "ItemTurretShop", "config": {
                                             "btnPurchase": p, "imgIconItem": f"{p}/Icon", "txtName": f"{p}/TxtName",
                                             "txtPrice": f"{p}/Currency/TxtPrice", "currencyGo": f"{p}/Currency",
                                             "purchasedGo": f"{p}/Purchased", "index_": i}}],
                          [node("Icon", [centre((0, 50), (130, 130)), img((0.7, 0.75, 0.8, 1), names[i], False)]),
                           label("TxtName", (0, -40), (180, 50), "", 30),
                           node("Currency", [centre((0, -110), (170, 56)), img((0.25, 0.3, 0.5, 1), raycast=False)],
                                [node("Gem", [centre((-55, 0), (40, 40)), img(GEM, "icon_gem", False)]),
                                 label("TxtPrice", (20, 0), (110, 50), "0", 34, GEM)]),
                           label("Purchased", (0, -110), (180, 56), "已解锁", 34, (0.5, 1, 0.5, 1), "shop.unlocked",
                                 active=False)]))
    return panel("TurretPack", y, 440, "炮塔", "shop.turrets",
                 {"type": "UiTurretPack", "config": {"itemTurretShops": views}}, cells)


def gold_shop(y):
    cells, views = [], []
    for i in range(4):
        x = (i - 1.5) * 250
        p = f"{ROOT}/GoldShop/Pack{i}"
        views.append(p)
        cells.append(node(f"Pack{i}", [centre((x, -40), (235, 330)), img((0.3, 0.25, 0.15, 1)), {"type": "Button"},
                                       {"type": "ItemGoldShop", "config": {
                                           "btnPurchase": p, "iconPack": f"{p}/Icon", "freeGo": f"{p}/Free",
                                           "videoGo": f"{p}/Video", "priceGo": f"{p}/Price",
                                           "txtAmount": f"{p}/TxtAmount", "txtPrice": f"{p}/Price/TxtPrice"}}],
                          [node("Icon", [centre((0, 60), (140, 140)), img(GOLD, "icon_coin", False)]),
                           label("TxtAmount", (0, -40), (220, 56), "0", 44, GOLD),
                           label("Free", (0, -115), (200, 56), "免费", 38, (0.5, 1, 0.5, 1), "shop.free",
                                 active=False),
                           label("Video", (0, -115), (200, 56), "视频", 38, (1, 0.6, 0.3, 1), "shop.video",
                                 active=False),
                           node("Price", [centre((0, -115), (200, 56)), img((0.25, 0.3, 0.5, 1), raycast=False)],
                                [node("Gem", [centre((-60, 0), (40, 40)), img(GEM, "icon_gem", False)]),
                                 label("TxtPrice", (20, 0), (130, 50), "0", 34, GEM)])]))
    return panel("GoldShop", y, 480, "金币商店", "shop.gold_shop",
                 {"type": "UiGoldShop", "config": {"itemGoldShop": views,
                                                    "itemIcon": ["icon_coin"] * 4}}, cells)


def daily_shop(y):
    cells, views = [], []
    for i in range(6):
        x = (i % 3 - 1) * 330
        yy = 90 - (i // 3) * 370
        p = f"{ROOT}/DailyShop/Slot{i}"
        views.append(p)
        cells.append(node(f"Slot{i}", [centre((x, yy), (310, 350)), img((0.2, 0.2, 0.3, 1)), {"type": "Button"},
                                       {"type": "ItemDailyShop", "config": {
                                           "btnPurchase": p, "imgIconItem": f"{p}/Icon", "imgIconBorder": f"{p}/Border",
                                           "imgIconCurrency": f"{p}/Currency/IconCurrency", "txtName": f"{p}/TxtName",
                                           "txtQuantity": f"{p}/TxtQuantity", "txtPrice": f"{p}/Currency/TxtPrice",
                                           "currencyGo": f"{p}/Currency", "freeGo": f"{p}/Free",
                                           "videoGo": f"{p}/Video", "purchasedGo": f"{p}/Purchased"}}],
                          [node("Border", [centre((0, 60), (170, 170)), img((1, 1, 1, 1), raycast=False)],
                                active=False),
                           node("Icon", [centre((0, 60), (150, 150)), img((0.8, 0.8, 0.9, 1), raycast=False)]),
                           label("TxtQuantity", (90, 0), (120, 44), "", 32),
                           label("TxtName", (0, -55), (300, 50), "", 30),
                           node("Currency", [centre((0, -125), (220, 56)), img((0.25, 0.3, 0.5, 1), raycast=False)],
                                [node("IconCurrency", [centre((-70, 0), (40, 40)), img(GEM, "icon_gem", False)]),
                                 label("TxtPrice", (20, 0), (150, 50), "0", 34)]),
                           label("Free", (0, -125), (220, 56), "免费", 38, (0.5, 1, 0.5, 1), "shop.free",
                                 active=False),
                           label("Video", (0, -125), (220, 56), "视频", 38, (1, 0.6, 0.3, 1), "shop.video",
                                 active=False),
                           label("Purchased", (0, -125), (220, 56), "已售完", 36, (0.7, 0.7, 0.7, 1),
                                 "shop.sold_out", active=False)]))
    p = f"{ROOT}/DailyShop"
    return panel("DailyShop", y, 900, "每日商店", "shop.daily_shop",
                 {"type": "UiDailyShop", "config": {"txtRefreshDisplay": f"{p}/TxtRefreshDisplay",
                                                     "itemDailyShops": views, "btnRefresh": f"{p}/BtnRefresh"}},
                 [label("TxtRefreshDisplay", (-200, 320), (520, 50), "", 34, (0.85, 0.85, 0.9, 1)),
                  button("BtnRefresh", (330, 320), (240, 64), (0.8, 0.45, 0.15, 1),
                         [label("Label", (0, 0), (240, 60), "视频刷新", 34, text_id="shop.video_refresh")])] + cells)


def supplies(y):
    p = f"{ROOT}/Supplies"

    def crate(name, x, title, title_id, colour):
        q = f"{p}/{name}"
        return node(name, [centre((x, -30), (480, 520)), img((0.18, 0.18, 0.26, 1), raycast=False)],
                    [label("Title", (0, 220), (460, 60), title, 44, colour, title_id),
                     node("Chest", [centre((0, 90), (200, 160)), img(colour, raycast=False)]),
                     button("BtnOpen", (0, -80), (380, 90), (0.25, 0.4, 0.7, 1),
                            [node("Gem", [centre((-80, 0), (50, 50)), img(GEM, "icon_gem", False)]),
                             label("TxtPrice", (30, 0), (200, 70), "X0", 44)]),
                     button("BtnVideo", (0, -195), (380, 90), (0.8, 0.45, 0.15, 1),
                            [label("Label", (0, 0), (300, 70), "免费开启", 40, text_id="shop.video_open"),
                             node("Noti", [centre((175, 35), (36, 36)), img((1, 0.2, 0.2, 1), raycast=False)]),
                             node("Grey", [centre((0, 0), (380, 90)), img((0.3, 0.3, 0.3, 0.85), raycast=False)],
                                  active=False)]),
                     label("TxtCooldown", (0, -260), (400, 44), "", 30, (0.85, 0.85, 0.9, 1), active=False)])

    return panel("Supplies", y, 700, "补给箱", "shop.supplies",
                 {"type": "UiNormalSupplies", "config": {
                     "btnVideoNormal": f"{p}/Normal/BtnVideo", "btnVideoAdvance": f"{p}/Advance/BtnVideo",
                     "btnOpenNormal": f"{p}/Normal/BtnOpen", "btnOpenAdvance": f"{p}/Advance/BtnOpen",
                     "notiVideoNormal": f"{p}/Normal/BtnVideo/Noti", "notiVideoAdvance": f"{p}/Advance/BtnVideo/Noti",
                     "greyVideoNormal": f"{p}/Normal/BtnVideo/Grey", "greyVideoAdvance": f"{p}/Advance/BtnVideo/Grey",
                     "txtPriceNormal": f"{p}/Normal/BtnOpen/TxtPrice", "txtPriceAdvance": f"{p}/Advance/BtnOpen/TxtPrice",
                     "txtOpenProgress": f"{p}/TxtOpenProgress", "txtCooldownNormal": f"{p}/Normal/TxtCooldown",
                     "txtCooldownAdvance": f"{p}/Advance/TxtCooldown"}},
                 [label("TxtOpenProgress", (0, -320), (1000, 50), "", 34, (0.9, 0.9, 0.95, 1)),
                  crate("Normal", -250, "普通补给箱", "shop.normal_crate", (0.75, 0.75, 0.7, 1)),
                  crate("Advance", 250, "高级补给箱", "shop.advance_crate", (0.6, 0.4, 0.9, 1))])


def super_supplies(y):
    p = f"{ROOT}/SuperSupplies"
    return panel("SuperSupplies", y, 520, "超级补给箱", "shop.super_crate",
                 {"type": "UiSuperSupplies", "config": {
                     "btnOpenSingle": f"{p}/BtnOpenSingle", "btnOpenMultiple": f"{p}/BtnOpenMultiple",
                     "btnRateInfo": f"{p}/BtnRateInfo", "txtProgress": f"{p}/TxtProgress",
                     "txtPriceSingle": f"{p}/BtnOpenSingle/TxtPrice",
                     "txtPriceMultiple": f"{p}/BtnOpenMultiple/TxtPrice"}},
                 [node("Chest", [centre((-300, 40), (260, 200)), img((1, 0.75, 0.2, 1), "chest_gold", False)]),
                  label("TxtProgress", (150, 60), (640, 120), "", 28, (0.9, 0.9, 0.95, 1)),
                  button("BtnRateInfo", (450, 200), (70, 70), (0.3, 0.3, 0.45, 1),
                         [label("Label", (0, 0), (70, 70), "?", 44)]),
                  button("BtnOpenSingle", (-220, -150), (400, 110), (0.25, 0.4, 0.7, 1),
                         [label("Label", (0, 22), (380, 50), "开启1次", 36, text_id="shop.open_one"),
                          label("TxtPrice", (0, -25), (380, 50), "X0", 36, GEM)]),
                  button("BtnOpenMultiple", (220, -150), (400, 110), (0.7, 0.35, 0.7, 1),
                         [label("Label", (0, 22), (380, 50), "开启10次", 36, text_id="shop.open_ten"),
                          label("TxtPrice", (0, -25), (380, 50), "X0", 36, GEM)])])


def crate_screen():
    p = "UiSurvivorShop/UiOpenCrate"
    card = f"{p}/OpenOneCrate"
    grid = f"{p}/OpenMultiCrates"
    cells, refs = [], []
    for i in range(10):
        x = (i % 5 - 2) * 190
        yy = 160 - (i // 5) * 220
        q = f"{grid}/Cell{i}"
        refs.append(q)
        cells.append(node(f"Cell{i}", [centre((x, yy), (170, 170)), {"type": "ItemMultiCrateResult", "config": {
            "imgBorder": q, "imgIcon": f"{q}/Icon"}}, img((1, 1, 1, 1), raycast=False)],
            [node("Icon", [centre((0, 0), (140, 140)), img((1, 1, 1, 1), raycast=False)])]))
    return node("UiOpenCrate", [rt((0, 0), (1, 1), (0, 0), (0, 0)), img((0, 0, 0, 0.85)),
                                {"type": "UiOpenCrate", "config": {"OpenOneCrate_": card, "OpenMultiCrates_": grid}}],
                [node("OpenOneCrate", [rt((0, 0), (1, 1), (0, 0), (0, 0)), img((0, 0, 0, 0.01)), {"type": "Button"},
                                       {"type": "OpenOneCrate", "config": {
                                           "skeletonGraphic": f"{card}/Chest", "btnClose": card,
                                           "btnSkip": f"{card}/BtnSkip", "imgBorder": f"{card}/Border",
                                           "imgIcon": f"{card}/Border/Icon", "txtRarity": f"{card}/TxtRarity",
                                           "txtName": f"{card}/TxtName", "fxBlink": f"{card}/FxBlink",
                                           "fxPopStar": f"{card}/FxPopStar"}}],
                      [node("FxBlink", [centre((0, 250), (700, 700)), img((1, 1, 0.8, 0.35), "glow", False)],
                            active=False),
                       node("Chest", [centre((0, -200), (360, 280)), img((1, 1, 1, 1), "chest_plain", False)]),
                       node("FxPopStar", [centre((0, 250), (520, 520)), img((1, 0.9, 0.4, 0.6), "glow", False)],
                            active=False),
                       node("Border", [centre((0, 250), (300, 300)), img((1, 1, 1, 1), raycast=False)],
                            [node("Icon", [centre((0, 0), (250, 250)), img((1, 1, 1, 1), raycast=False)])]),
                       label("TxtName", (0, 40), (900, 70), "", 56),
                       label("TxtRarity", (0, -30), (600, 60), "", 44),
                       button("BtnSkip", (380, -760), (220, 90), (0.35, 0.35, 0.45, 1),
                              [label("Label", (0, 0), (220, 80), "跳过", 44, text_id="shop.skip")], active=False)],
                      active=False),
                 node("OpenMultiCrates", [rt((0, 0), (1, 1), (0, 0), (0, 0)), img((0, 0, 0, 0.01)), {"type": "Button"},
                                          {"type": "OpenMultiCrates", "config": {
                                              "btnClose": grid, "txtTapToClose": f"{grid}/TxtTapToClose",
                                              "itemMultiCrateResults": refs}}],
                      cells + [label("TxtTapToClose", (0, -400), (700, 60), "点击关闭", 44, text_id="shop.tap_to_close",
                                     active=False)], active=False)], active=False)


def shop():
    y = 0
    panels = []
    for make, h in ((lambda y: gem_shop(), 480), (turret_pack, 440), (gold_shop, 480), (daily_shop, 900),
                    (supplies, 700), (super_supplies, 520)):
        panels.append(make(y))
        y += h + 20
    height = y
    return node("UiSurvivorShop",
                [rt((0, 0), (1, 1), (0, -40), (0, -320)), img((0.06, 0.05, 0.1, 0.97)),
                 {"type": "UiSurvivorShop", "config": {
                     "UiDailyShop_": f"{ROOT}/DailyShop", "UiGemShop_": f"{ROOT}/GemShop",
                     "UiGoldShop_": f"{ROOT}/GoldShop", "UiNormalSupplies_": f"{ROOT}/Supplies",
                     "UiSuperSupplies_": f"{ROOT}/SuperSupplies", "UiOpenCrate_": "UiSurvivorShop/UiOpenCrate",
                     "UiTurretPack_": f"{ROOT}/TurretPack", "scrollBar": "UiSurvivorShop/ScrollBar",
                     "content": ROOT, "viewport": "UiSurvivorShop/Viewport", "btnBack": "UiSurvivorShop/BtnBack"}}],
                [node("Viewport", [rt((0, 0), (1, 1), (0, 70), (0, -140))],
                      [node("Content", [rt((0, 1), (1, 1), (0, 0), (0, height), (0.5, 1))], panels)]),
                 # The page is not clipped: these two bands hide what scrolls past the window, above
                 # (under the top bar) and below (behind the back button and the banner).
                 node("CoverTop", [rt((0, 1), (1, 1), (0, 0), (0, 240), (0.5, 0)), img((0.06, 0.05, 0.1, 1))]),
                 node("CoverBottom", [rt((0, 0), (1, 0), (0, 140), (0, 280), (0.5, 1)), img((0.06, 0.05, 0.1, 1))]),
                 node("ScrollBar", [rt((1, 0), (1, 1), (-8, 70), (10, -160)), img((0.4, 0.4, 0.5, 0.6), raycast=False),
                                    {"type": "Scrollbar", "config": {"value": 1, "size": 0.3}}]),
                 button("BtnBack", (0, 0), (300, 100), (0.35, 0.35, 0.45, 1),
                        [label("Label", (0, 0), (300, 90), "返回", 48, text_id="shop.back")]),
                 crate_screen()], active=False)


def not_enough():
    return node("UiNotEnough", [rt((0, 0), (1, 1), (0, 0), (0, 0)),
                                {"type": "UiNotEnough", "config": {
                                    "txtNotEnough": "UiNotEnough/Bg/TxtDisplay", "imgBg": "UiNotEnough/Bg",
                                    "txtDisplay": "UiNotEnough/Bg/TxtDisplay", "startHeight": -120}}],
                [node("Bg", [centre((0, -120), (760, 130)), img((0.1, 0.1, 0.12, 0), raycast=False)],
                      [label("TxtDisplay", (0, 0), (740, 110), "", 52, (1, 0.4, 0.35, 0))])], active=False)


def fix_back(tree):
    # The back button sits at the bottom centre of the shop.
    for child in tree["children"]:
        if child["name"] == "BtnBack":
            child["components"][0] = rt((0.5, 0), (0.5, 0), (0, 65), (300, 100))
    return tree


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else "assets/ui"
    with open(f"{root}/shop.json", "w", encoding="utf-8") as f:
        json.dump(fix_back(shop()), f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(f"{root}/not_enough.json", "w", encoding="utf-8") as f:
        json.dump(not_enough(), f, ensure_ascii=False, indent=1)
        f.write("\n")
