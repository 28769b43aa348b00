/*
 * Keeps encoded pictures in one process-wide table and hands out text names for them. Put stores
 * the bytes under the next number and returns the prefixed name; Find and Release turn a name back
 * into its number through HandleOf before they touch the table. A name that does not parse gives
 * null from Find and is ignored by Release.
 */
#include "game/services/PromotionCreatives.h"

#include <charconv>

namespace game {

std::uint64_t PromotionCreatives::s_next = 1;

std::map<std::uint64_t, PromotionCreatives::Bytes>& PromotionCreatives::Table() {
    static std::map<std::uint64_t, Bytes> table;
    return table;
}

std::string PromotionCreatives::Put(std::vector<std::uint8_t> bytes) {
    // Numbers start at 1 and are not reused after Release, so a stale name finds nothing rather
    // than a newer picture.
    const std::uint64_t handle = s_next++;
    Table()[handle] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return std::string(kSpritePrefix) + std::to_string(handle);
}

namespace {
bool HandleOf(std::string_view sprite, std::uint64_t& handle) {
    if (sprite.substr(0, PromotionCreatives::kSpritePrefix.size()) != PromotionCreatives::kSpritePrefix)
        return false;
    // After the prefix test the text is at least as long as the prefix, so this substr cannot
    // throw; a bare prefix leaves no digits and fails below.
    const std::string_view digits = sprite.substr(PromotionCreatives::kSpritePrefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), handle);
    // The number must fill the rest of the name: "promo:12" gives 12, while "promo:12x", an empty
    // number or one too large for 64 bits is refused.
    return error == std::errc() && end == digits.data() + digits.size();
}
}  // namespace

void PromotionCreatives::Release(const std::string& sprite) {
    std::uint64_t handle = 0;
    if (HandleOf(sprite, handle))
        Table().erase(handle);
}

PromotionCreatives::Bytes PromotionCreatives::Find(std::string_view sprite) {
    std::uint64_t handle = 0;
    if (!HandleOf(sprite, handle))
        return nullptr;
    const auto it = Table().find(handle);
    // The caller gets a share of the bytes, so a picture in use outlives a Release of its name.
    return it == Table().end() ? nullptr : it->second;
}

}  // namespace game
