/*
 * Declares the two crate panels, each a component that inherits its JSON config, so its methods
 * use the configured widgets and prices as their own fields. Init redraws a panel from the stored
 * counters and may be called repeatedly, while Start or Awake attaches the button handlers that
 * OnDestroy removes. The supplies panel also remembers which crates it shows as free, which lets
 * Update spot a change.
 */
#pragma once
// The crate panels: the supplies panel sells the normal and the advance crate for gems or, once
// per free period, for a rewarded video; the super panel sells one or ten super crates. Both show
// how many openings are left before the pity guarantee.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// Widgets come in normal and advance pairs, and SetVideoFree picks one of each pair by its
// isNormal flag. The code tests the refs before use, so a layout may leave some out.
struct UiNormalSuppliesConfig {
    // Colour of "史诗装备" in the pity text.
    std::string epicColor = "#C34CFF";
    engine::SceneRef<engine::Button> btnVideoNormal;
    engine::SceneRef<engine::Button> btnVideoAdvance;
    engine::SceneRef<engine::Button> btnOpenNormal;
    engine::SceneRef<engine::Button> btnOpenAdvance;
    engine::SceneRef<engine::GameObject> notiVideoNormal;
    engine::SceneRef<engine::GameObject> notiVideoAdvance;
    engine::SceneRef<engine::GameObject> greyVideoNormal;
    engine::SceneRef<engine::GameObject> greyVideoAdvance;
    engine::SceneRef<engine::Text> txtPriceNormal;
    engine::SceneRef<engine::Text> txtPriceAdvance;
    engine::SceneRef<engine::Text> txtOpenProgress;
    engine::SceneRef<engine::Text> txtCooldownNormal;
    engine::SceneRef<engine::Text> txtCooldownAdvance;
    // The field names are the JSON keys, and a key that is absent keeps the default given above. A
    // new field has to be added to this list or it won't be loaded.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiNormalSuppliesConfig, epicColor, btnVideoNormal,
                                                btnVideoAdvance, btnOpenNormal, btnOpenAdvance,
                                                notiVideoNormal, notiVideoAdvance, greyVideoNormal,
                                                greyVideoAdvance, txtPriceNormal, txtPriceAdvance,
                                                txtOpenProgress, txtCooldownNormal, txtCooldownAdvance)
};

class UiNormalSupplies final : public engine::Component, public UiNormalSuppliesConfig {
public:
    using Config = UiNormalSuppliesConfig;
    // The same key goes to the gate's Bind and Unbind and to ADVideo, so all of them must go on
    // using this constant.
    static constexpr const char* kVideoNormal = "WatchVideoNormalAward";
    static constexpr const char* kVideoAdvance = "WatchVideoAdvancedAward";
    static constexpr const char* kReasonNormal = "gem_open_normal_crate";
    static constexpr const char* kReasonAdvance = "gem_open_advance_crate";
    // Openings from one epic of the advance crate to the next guaranteed one.
    static constexpr int kAdvanceEpicPity = 10;

    // True once Start has attached the handlers and set the prices.
    bool isLoaded = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    void OnClickBtnVideoNormal();
    void OnClickBtnVideoAdvance();
    // The video callbacks enter here and go on to the matching reward method.
    void NormalAward() { OnRewardVideoNormal(); }
    void AdvancedAward() { OnRewardVideoAdvance(); }
    void OnRewardVideoNormal();
    void OnRewardVideoAdvance();
    void RollNormal();
    void RollAdvance();
    void OnClickBtnOpenNormal();
    void OnClickBtnOpenAdvance();

    // "获取<color=#..>史诗装备</color>还需要打开N次".
    std::string PityText() const;

private:
    // The one place that writes the two flags below.
    void SetVideoFree(bool isNormal, bool isFree);
    bool BuyWithGems(int price, const char* reason);
    // What the panel currently shows, not the stored truth. Both start false, so a crate that is
    // already free triggers a refresh in the first Update.
    bool m_normalFree = false;
    bool m_advanceFree = false;
};

struct UiSuperSuppliesConfig {
    std::string epicColor = "#C34CFF";
    std::string mythicalColor = "#FF4040";
    int singleRoll = 300;
    // Price of the whole run of ten: 2700 against 10 x 300 = 3000, so ten cost as much as nine
    // singles.
    int multiRoll = 2700;
    engine::SceneRef<engine::Button> btnOpenSingle;
    engine::SceneRef<engine::Button> btnOpenMultiple;
    engine::SceneRef<engine::Button> btnRateInfo;
    engine::SceneRef<engine::Text> txtProgress;
    engine::SceneRef<engine::Text> txtPriceSingle;
    engine::SceneRef<engine::Text> txtPriceMultiple;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiSuperSuppliesConfig, epicColor, mythicalColor, singleRoll,
                                                multiRoll, btnOpenSingle, btnOpenMultiple, btnRateInfo,
                                                txtProgress, txtPriceSingle, txtPriceMultiple)
};

class UiSuperSupplies final : public engine::Component, public UiSuperSuppliesConfig {
public:
    using Config = UiSuperSuppliesConfig;
    static constexpr const char* kReasonSingle = "gem_open_single_super_crate";
    static constexpr const char* kReasonMulti = "gem_open_multi_super_crate";
    // The text shows these limits minus the stored counters, so they need to agree with the rule
    // that grants the guaranteed items.
    static constexpr int kEpicPity = 10;
    static constexpr int kMythicalPity = 30;

    void Awake() override;
    // Refreshes the pity text each time the panel is enabled, as an opening may have moved the
    // counters.
    void OnEnable() override { Init(); }
    void OnDestroy() override;

    void Init();
    void OnClickBtnOpenSingle();
    void OnClickBtnOpenMultiple();
    // The rates are not shown in this build.
    void OnClickBtnRateInfo() {}

    std::string ProgressText() const;
};

}  // namespace game
