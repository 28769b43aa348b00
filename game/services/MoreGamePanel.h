#pragma once
// The more-games panel: other applications of the publisher in a row of slots, from a promotion
// catalogue fetched from the catalogue endpoint and kept in the preference store for offline
// play. Installed applications are left out; the rest fill the slots in a random order, drawn
// again every `timeToLoadPromo` seconds of real time while the panel is shown.
//
// The endpoint and the promoted catalogue's package identifier are settings
// (assets/data/promotion.json); there is no default host, and with either missing the panel
// shows no slots and asks nothing of the network. The request runs on the HTTP client's worker,
// so a slow or stalled server never holds up a frame.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "game/services/AppInfoItem.h"
#include "game/services/PromotionCatalog.h"
#include "game/ui/UICanvas.h"

namespace engine {
class HttpRequest;
}

namespace game {

NLOHMANN_JSON_SERIALIZE_ENUM(TypeMoreGamePanel,
                             {{TypeMoreGamePanel::SceneMainHome, "SceneMainHome"},
                              {TypeMoreGamePanel::SceneChoose, "SceneChoose"},
                              {TypeMoreGamePanel::Pause_SceneLevel, "Pause_SceneLevel"},
                              {TypeMoreGamePanel::EndGame_SceneLevel, "EndGame_SceneLevel"},
                              {TypeMoreGamePanel::Reborn_SceneLevel, "Reborn_SceneLevel"}})

// assets/data/promotion.json.
struct PromotionSettings {
    // Base of the catalogue endpoint, "http://host:port" or "https://host" ("" = no panel).
    std::string endpoint;
    // The promoted catalogue's package identifier, also the store links' "c" parameter.
    std::string packageName;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PromotionSettings, endpoint, packageName)

    // Whether both are set and usable; `reason` says why not.
    bool IsUsable(std::string& reason) const;
};

struct MoreGamePanelConfig : UICanvasConfig {
    // The slots in order; empty: every AppInfoItem under the panel, in tree order.
    std::vector<engine::SceneRef<AppInfoItem>> listGames;
    // Where the panel is shown (store links carry its name).
    TypeMoreGamePanel type = TypeMoreGamePanel::EndGame_SceneLevel;
    // Seconds of real time between reshuffles; 0 or less: never.
    float timeToLoadPromo = 30.0f;
    // Catalogue text used when nothing is cached and the request fails.
    std::string PromoteDefault;
    // Data asset holding the PromotionSettings.
    std::string settings = "data/promotion.json";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MoreGamePanelConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, listGames, type, timeToLoadPromo,
                                                PromoteDefault, settings)
};

class MoreGamePanel final : public UICanvasWith<MoreGamePanelConfig> {
public:
    using Config = MoreGamePanelConfig;
    static constexpr const char* TavikPromoJsonCacheKey = "TavikPromoJsonCache";

    // The parsed catalogue, shared by every panel for the life of the process.
    static inline std::optional<AppPromotion> data;
    // Forgets `data`, as a new run of the game would (tests).
    static void ForgetData() { data.reset(); }

    // The cached catalogue text (PromoteDefault when none is stored); setting saves at once.
    std::string TavikPromoJsonCache() const;
    void SetTavikPromoJsonCache(const std::string& text);

    // The catalogue URL for these settings: endpoint + "/api/cross_promotion?PackageName=..&Platform=0".
    static std::string RequestUrl(const PromotionSettings& settings);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void OnLoadAdData(const std::string& json);
    void HandleData();
    // Whether the device reports any network.
    bool IntenetAvaiable() const;
    void OnClickBack() {}

    // Whether a catalogue request is under way (tests).
    bool IsRequesting() const { return m_request != nullptr; }

private:
    engine::Routine Reshuffle();
    void OnCatalogueAnswer(engine::HttpRequest& request);

    PromotionSettings m_settings;
    bool m_configured = false;
    std::shared_ptr<engine::HttpRequest> m_request;
};

}  // namespace game
