#pragma once
// The promotion catalogue the more-games panel shows: other applications of the publisher, read
// from the catalogue endpoint's JSON with the field names exactly as below.
//
// The catalogue comes from the network, so its reader trusts nothing: a text that is too long,
// nested too deep, not JSON, or whose `App` is not a reasonably short array is refused as a
// whole (logged; the caller keeps what it had). Inside `App`, an entry with a field of the wrong
// type, an unusable `PackageName` (it names cache files), a store link other than http, https or
// market, or a creative URL other than http or https is skipped with a warning.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class CreativeType { Image = 0, Gif = 1, Video = 2 };

// Where a panel is shown; its name goes into the store link's tracking parameters.
enum class TypeMoreGamePanel {
    SceneMainHome = 0,
    SceneChoose = 1,
    Pause_SceneLevel = 2,
    EndGame_SceneLevel = 3,
    Reborn_SceneLevel = 4
};

const char* ToString(CreativeType type);
const char* ToString(TypeMoreGamePanel type);

// One promoted application.
struct PromotionConfig {
    // Version of the creative: a cached creative of another version is fetched again.
    int Version = 0;
    int Id = 0;
    std::string PackageName;
    std::string Name;
    std::string Description;
    std::string Icon;
    std::string Bonus;
    std::int64_t Platform = 0;
    // The store link (http, https or market).
    std::string Url;
    // URL of the image or video shown in the slot (http or https; "" = none).
    std::string Creative;
    CreativeType Type = CreativeType::Image;

    const std::string& OpenURL() const { return Url; }
};

struct AppPromotion {
    std::string PackageName;
    std::string Name;
    std::string Description;
    std::string Icon;
    std::string Bonus;
    std::int64_t Platform = 0;
    std::string Url;
    // The only part the panel uses.
    std::vector<PromotionConfig> App;
};

namespace promo {

// Longest catalogue text read, bytes (also the download cap of the catalogue request).
inline constexpr std::size_t kMaxCatalogueBytes = 256 * 1024;
// Most entries in `App`; a longer list is refused as a whole.
inline constexpr std::size_t kMaxApps = 100;
// Deepest nesting of arrays and objects accepted anywhere in the text.
inline constexpr int kMaxDepth = 8;
// Longest text field kept, bytes; an entry with a longer one is skipped.
inline constexpr std::size_t kMaxFieldBytes = 4096;

// `[A-Za-z0-9._-]{1,128}`, not "." and not "..": safe as (part of) a file name.
bool IsSafePackageName(std::string_view name);

// The catalogue in `text`, or none (logged as a warning) when the text is refused as a whole.
std::optional<AppPromotion> ReadAppPromotion(std::string_view text);

// The store link opened for an entry: "{Url}&c={package}&af_adset={panel}&af_ad={creative}".
std::string StoreLink(const PromotionConfig& config, const std::string& promotedPackage,
                      TypeMoreGamePanel panel);

}  // namespace promo
}  // namespace game
