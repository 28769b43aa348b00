#pragma once
// Still-image creatives of the more-games slots, as the encoded bytes (PNG or JPEG) the client
// decodes. A slot puts its image here and names it on its Icon as the sprite "promo:<handle>";
// the client draws that handle's picture instead of a sprite look. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PromotionCreatives {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    static constexpr std::string_view kSpritePrefix = "promo:";

    // Stores the picture and returns its sprite name.
    static std::string Put(std::vector<std::uint8_t> bytes);
    static void Release(const std::string& sprite);
    // The picture a sprite name stands for, or null (not a creative, or released).
    static Bytes Find(std::string_view sprite);
    static std::size_t Count() { return Table().size(); }

private:
    static std::map<std::uint64_t, Bytes>& Table();
    static std::uint64_t s_next;
};

}  // namespace game
