#include "engine/storage/Json.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

std::string WriteCompact(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

double FloatForJson(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    // to_chars(float) yields the shortest text that reads back as this float; reading that text
    // as a double gives the double nlohmann prints with the same digits.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = 0.0;
    const auto read = std::from_chars(text, written.ptr, result);
    // The widened float is exact, so it is the safe answer if the shorter form ever failed.
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(result) != value) {
        return static_cast<double>(value);
    }
    return result;
}

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text) {
    auto parsed =
        nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace engine
