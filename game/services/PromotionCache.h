#pragma once
// Files of the more-games panel in the persistent data folder:
//   <data>/AppPromotion/Image/<PackageName><Id>   still images
//   <data>/AppPromotion/Video/<PackageName>.mp4   videos
// `PackageName` comes from the network, so a path is only handed out for a safe name and when it
// resolves inside its cache folder; files are written whole or not at all (a temporary file in
// the same folder, renamed over the old one once complete).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/services/PromotionCatalog.h"

namespace game::promo {

// Largest creative downloaded or read from the cache, bytes.
inline constexpr std::size_t kMaxCreativeBytes = 4u * 1024u * 1024u;

// The persistent data folder (the save store's folder); empty when the store lives in memory,
// which leaves creatives uncached.
std::filesystem::path DataFolder();

std::filesystem::path ImageFolder(const std::filesystem::path& data);
std::filesystem::path VideoFolder(const std::filesystem::path& data);

// The cache file of an entry's creative, or none (logged) when its name is unsafe or the path
// would leave its folder. `data` empty: none, silently.
std::optional<std::filesystem::path> ImageCachePath(const std::filesystem::path& data,
                                                    const PromotionConfig& config);
std::optional<std::filesystem::path> VideoCachePath(const std::filesystem::path& data,
                                                    const PromotionConfig& config);

// Whether `file` (not yet existing, perhaps) resolves to a direct child of `folder`, symbolic
// links followed.
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& file);

// A regular file (no symbolic link) of at most kMaxCreativeBytes; none with `error` set.
std::optional<std::vector<std::uint8_t>> ReadCacheFile(const std::filesystem::path& file, std::string& error);
// Creates the folder when missing and replaces `file` with `bytes` at once; false with `error`.
bool WriteCacheFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                    std::string& error);

// PNG or JPEG by their signatures: what the client can draw.
bool IsStillImage(const std::vector<std::uint8_t>& bytes);

}  // namespace game::promo
