#pragma once
// The crate opening: the crate screen, the reveal card with its chest animation, and the grid of
// a ten-crate opening. The items are in the inventory from the moment they are rolled; all of
// this only shows them.
//
// The chest animation is a short timeline of our own: "idle" bobs the chest, "open" pops it,
// shows the blink and the stars through ToggleFx, fades the name and rarity in and at its end
// lets the card be dismissed through ToggleCanClose.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"
#include "game/shop/ShopTypes.h"
#include "game/ui/UICanvas.h"

namespace game {

class UiOpenCrate;

// The card and the grid sit under the crate screen, which they find as their parent.

struct ItemMultiCrateResultConfig {
    engine::SceneRef<engine::Image> imgBorder;
    engine::SceneRef<engine::Image> imgIcon;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemMultiCrateResultConfig, imgBorder, imgIcon)
};

// One cell of the ten-item grid.
class ItemMultiCrateResult final : public engine::Component, public ItemMultiCrateResultConfig {
public:
    using Config = ItemMultiCrateResultConfig;
    void Init(const Equipment& equipment);
};

struct OpenOneCrateConfig : UICanvasConfig {
    // The chest's picture; its sprite is the chest skin.
    engine::SceneRef<engine::Image> skeletonGraphic;
    // Sprite of the plain chest (normal crate) and of the chest of the other crates.
    std::vector<std::string> chestSkin{"chest_plain", "chest_gold"};
    // The idle and the opening animation.
    std::vector<std::string> chestAnim{"idle", "open"};
    engine::SceneRef<engine::Button> btnClose;
    engine::SceneRef<engine::Button> btnSkip;
    engine::SceneRef<engine::Image> imgBorder;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtRarity;
    engine::SceneRef<engine::Text> txtName;
    engine::SceneRef<engine::GameObject> fxBlink;
    engine::SceneRef<engine::GameObject> fxPopStar;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(OpenOneCrateConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, skeletonGraphic, chestSkin, chestAnim,
                                                btnClose, btnSkip, imgBorder, imgIcon, txtRarity, txtName,
                                                fxBlink, fxPopStar)
};

// The reveal card of one item.
class OpenOneCrate final : public UICanvasWith<OpenOneCrateConfig> {
public:
    using Config = OpenOneCrateConfig;
    // When the opening animation shows the effects, fades the texts in and lets the card close.
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kTextFadeSeconds = 0.4f;
    static constexpr float kBlinkOffSeconds = 0.8f;
    static constexpr float kCanCloseSeconds = 0.9f;

    bool canClose = false;
    bool IsSingle = true;
    std::string currentAnim;
    std::shared_ptr<Equipment> shown;

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;

    void Init(std::shared_ptr<Equipment> equipmentToShow, bool isSingle, bool isWhite);
    void OnClickBtnClose();
    void OnClickBtnSkip();
    void SetAnimation(const std::string& anim, bool loop, float timeScale);
    void ToggleFx(const std::string& effect, bool flag);
    void ToggleCanClose(bool flag) { canClose = flag; }

private:
    engine::Sequence m_anim;
};

struct OpenMultiCratesConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnClose;
    engine::SceneRef<engine::Text> txtTapToClose;
    std::vector<engine::SceneRef<ItemMultiCrateResult>> itemMultiCrateResults;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(OpenMultiCratesConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, btnClose,
                                                txtTapToClose, itemMultiCrateResults)
};

// The grid of a ten-item opening: its cells appear one every 0.2 s.
class OpenMultiCrates final : public UICanvasWith<OpenMultiCratesConfig> {
public:
    using Config = OpenMultiCratesConfig;
    static constexpr float kCellSeconds = 0.2f;

    bool canShow = false;

    void Awake() override;
    void OnDestroy() override;
    void Init(const std::vector<std::shared_ptr<Equipment>>& list);
    void OnClickBtnClose();

private:
    engine::Routine RevealCells(int count);
};

struct UiOpenCrateConfig : UICanvasConfig {
    engine::SceneRef<OpenOneCrate> OpenOneCrate_;
    engine::SceneRef<OpenMultiCrates> OpenMultiCrates_;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiOpenCrateConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, OpenOneCrate_, OpenMultiCrates_)
};

// The crate screen over the shop.
class UiOpenCrate final : public UICanvasWith<UiOpenCrateConfig> {
public:
    using Config = UiOpenCrateConfig;
    static constexpr int kMultiCount = 10;

    std::vector<std::shared_ptr<Equipment>> ListEquipmentMultiOpen;
    int multiCounter = 0;

    void Show(bool _isShown, bool isHideMain = false) override;
    // Rolls one item of the crate and reveals it. Returns the item (null when none was rolled).
    std::shared_ptr<Equipment> InitSingle(CrateType crateType);
    // Rolls ten items and reveals them one by one.
    void InitMulti(CrateType crateType);
    void ShowEachOne(bool isWhiteChest = false);
    void SetMultiCounter(int counter) { multiCounter = counter; }
    // Closes the screen and sets the shop up again (the last item was seen).
    void Finish();
};

}  // namespace game
