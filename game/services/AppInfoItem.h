#pragma once
// One slot of the more-games panel: an application's name, description and creative (a still
// image, or a video), and a tap that opens its store page.
//
// The creative is fetched once per catalogue version: the slot keeps the version of its cached
// file in the preference store and reads the file while that version matches the catalogue's.
// Downloads run on the HTTP client's worker; the slot only sees finished answers, on the main
// thread, and an answer meant for an entry the slot no longer shows is dropped.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/PromotionCatalog.h"

namespace engine {
class HttpRequest;
}

namespace game {

// A part left unset is looked up under the slot by name: "Content" (gAds), "Content/Icon",
// "Content/Name", "Content/Des", so one slot template serves every screen.
struct AppInfoItemConfig {
    // The slot's content, hidden until its creative is ready.
    engine::SceneRef<engine::GameObject> gAds;
    // Shows the creative (the slot's own Image when not set).
    engine::SceneRef<engine::Image> Icon;
    engine::SceneRef<engine::Text> Name;
    // Optional.
    engine::SceneRef<engine::Text> Des;
    // The slot's own player (added when missing).
    engine::SceneRef<engine::VideoPlayer> videoPlayer;
    // The button that opens the store page (the slot's own Button when not set).
    engine::SceneRef<engine::Button> btnOpen;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AppInfoItemConfig, gAds, Icon, Name, Des, videoPlayer,
                                                btnOpen)
};

class AppInfoItem final : public engine::Component, public AppInfoItemConfig {
public:
    using Config = AppInfoItemConfig;
    enum class State { None = 0, Loading = 1, Playing = 2 };
    // Prefixed so that a catalogue entry can never name (and overwrite) another stored value.
    static constexpr const char* kVersionKeyPrefix = "TavikPromoVersion.";

    std::optional<PromotionConfig> config;
    TypeMoreGamePanel typeMoreGamePanel = TypeMoreGamePanel::EndGame_SceneLevel;
    State nowState = State::None;

    // The preference key of the cached creative's version ("" without a config).
    std::string TavikPromoVersionKey() const;
    int Version() const;
    void SetVersion(int version);

    // The promoted-catalogue package identifier put into store links (set by the panel).
    std::string promotedPackage;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void LoadInfo(const PromotionConfig& info, TypeMoreGamePanel type);
    void LoadData();
    void LoadImage();
    void PlayVideo();
    void OnLoadImageComplete(std::vector<std::uint8_t> texture);
    void OnVideoReady(engine::VideoPlayer& player);
    // Returns whether the store page was asked to open.
    bool OnOpenButtonClick();

    // The sprite name of the picture on Icon ("" when none), for tests and the client.
    const std::string& CreativeSprite() const { return m_sprite; }

private:
    void OnClickOpen() { OnOpenButtonClick(); }
    // Fills the parts left unset (idempotent).
    void FindParts();
    engine::Image* IconImage() const;
    void SetShown(bool shown);
    void ReleaseCreative();
    void CancelRequest();
    void SaveCreative(const std::optional<std::filesystem::path>& file,
                      const std::vector<std::uint8_t>& bytes, int version);
    engine::Routine WaitForVideo(std::uint64_t generation);

    std::string m_sprite;
    std::shared_ptr<engine::HttpRequest> m_request;
    // Raised by LoadInfo: answers of an earlier assignment are dropped.
    std::uint64_t m_generation = 0;
};

}  // namespace game
