/*
 * Turns the catalogue's JSON text into an AppPromotion and builds the store link for an entry.
 * ReadAppPromotion applies the size and depth limits to the raw text, parses it, reads the head
 * fields and then passes each element of `App` to ReadEntry. A bad head field refuses the whole
 * catalogue, while a bad entry is left out and the rest are kept. The field readers share one
 * `error` string, which is written only on failure and logged by ReadAppPromotion.
 */
#include "game/services/PromotionCatalog.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace game {

// These names end up in store links, so changing one changes the link. The return after the switch
// serves only values outside the enumerators.
const char* ToString(CreativeType type) {
    switch (type) {
        case CreativeType::Image:
            return "Image";
        case CreativeType::Gif:
            return "Gif";
        case CreativeType::Video:
            return "Video";
    }
    return "Image";
}

const char* ToString(TypeMoreGamePanel type) {
    switch (type) {
        case TypeMoreGamePanel::SceneMainHome:
            return "SceneMainHome";
        case TypeMoreGamePanel::SceneChoose:
            return "SceneChoose";
        case TypeMoreGamePanel::Pause_SceneLevel:
            return "Pause_SceneLevel";
        case TypeMoreGamePanel::EndGame_SceneLevel:
            return "EndGame_SceneLevel";
        case TypeMoreGamePanel::Reborn_SceneLevel:
            return "Reborn_SceneLevel";
    }
    return "EndGame_SceneLevel";
}

namespace promo {

using nlohmann::json;

bool IsSafePackageName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..")
        return false;
    // Explicit ranges keep the test independent of the locale and refuse every byte outside ASCII,
    // as well as slashes, colons and spaces.
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

namespace {

// The deepest nesting of arrays and objects in a JSON text, strings skipped; stops counting
// once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    // Brackets count only outside strings, and `escaped` keeps a quote after a backslash from
    // ending the string. For {"App":[{"Id":1}]} the depth goes 1, 2, 3, so the result is 3.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Field readers: a missing field keeps the default; a present one of another type is an error.
bool ReadText(const json& object, const char* key, std::string& out, std::string& error) {
    const auto it = object.find(key);
    // An explicit null is treated like a missing field, so `out` keeps its default.
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string()) {
        error = std::string(key) + " is not a string";
        return false;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > kMaxFieldBytes) {
        error = std::string(key) + " is longer than " + std::to_string(kMaxFieldBytes) + " bytes";
        return false;
    }
    out = text;
    return true;
}

// Unsigned values are tested first because the library's is_number_integer is true for them too,
// and one above the signed 64-bit maximum would not survive being read as int64. For an int field,
// 3000000000 exceeds 2147483647 and falls through to the error. A number written as 1.0 is a float
// and is refused as well.
template <class Int>
bool ReadInteger(const json& object, const char* key, Int& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    } else if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v >= static_cast<std::int64_t>(std::numeric_limits<Int>::min()) &&
            v <= static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    }
    error = std::string(key) + " is not a whole number in range";
    return false;
}

bool IsWebUrl(const std::string& url) {
    // Prefixes must be given in lower case, since only the URL's characters are lowered. The cast
    // to unsigned char is needed because tolower is undefined for negative values other than EOF.
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// A log-safe piece of a network text.
std::string Shown(const std::string& text) {
    // Cut to 80 bytes first, then control characters are replaced, so a network text cannot break
    // a log line or flood it.
    std::string out = text.substr(0, 80);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return out;
}

// On failure `out` may be partly filled, so the caller must discard it.
bool ReadEntry(const json& j, PromotionConfig& out, std::string& error) {
    if (!j.is_object()) {
        error = "not an object";
        return false;
    }
    int type = 0;
    // The chain stops at the first field that fails, so `error` names that field.
    const bool fieldsOk =
        ReadInteger(j, "Version", out.Version, error) && ReadInteger(j, "Id", out.Id, error) &&
        ReadText(j, "PackageName", out.PackageName, error) && ReadText(j, "Name", out.Name, error) &&
        ReadText(j, "Description", out.Description, error) && ReadText(j, "Icon", out.Icon, error) &&
        ReadText(j, "Bonus", out.Bonus, error) && ReadInteger(j, "Platform", out.Platform, error) &&
        ReadText(j, "Url", out.Url, error) && ReadText(j, "Creative", out.Creative, error) &&
        ReadInteger(j, "Type", type, error);
    if (!fieldsOk)
        return false;
    // The range is tested while the value is still an int, so no CreativeType outside the
    // enumerators is created. A missing Type stays 0 and means Image.
    if (type < 0 || type > 2) {
        error = "Type " + std::to_string(type) + " is not 0 (Image), 1 (Gif) or 2 (Video)";
        return false;
    }
    out.Type = static_cast<CreativeType>(type);
    // A missing PackageName is still empty here and fails this test, which makes the field
    // required.
    if (!IsSafePackageName(out.PackageName)) {
        error = "PackageName '" + Shown(out.PackageName) + "' is not 1 to 128 of A-Z a-z 0-9 . _ -";
        return false;
    }
    std::string reason;
    if (!engine::UrlOpener::IsAllowed(out.Url, reason)) {
        error = "Url '" + Shown(out.Url) + "' cannot be opened: " + reason;
        return false;
    }
    // Creative is optional: an empty one passes, and only a given one must be a web URL.
    if (!out.Creative.empty() && !IsWebUrl(out.Creative)) {
        error = "Creative '" + Shown(out.Creative) + "' is not an http or https URL";
        return false;
    }
    return true;
}

}  // namespace

std::optional<AppPromotion> ReadAppPromotion(std::string_view text) {
    if (text.size() > kMaxCatalogueBytes) {
        engine::log::Warning("promotion catalogue ignored: {} bytes, more than {}", text.size(),
                             kMaxCatalogueBytes);
        return std::nullopt;
    }
    // Must come before the parse, so that deeply nested text is turned away before any JSON value
    // is built from it.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        engine::log::Warning("promotion catalogue ignored: nested deeper than {}", kMaxDepth);
        return std::nullopt;
    }
    // The last argument turns exceptions off; malformed text then gives a discarded value, tested
    // next.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::log::Warning("promotion catalogue ignored: not a JSON object");
        return std::nullopt;
    }
    AppPromotion catalogue;
    std::string error;
    const bool headOk =
        ReadText(j, "PackageName", catalogue.PackageName, error) &&
        ReadText(j, "Name", catalogue.Name, error) &&
        ReadText(j, "Description", catalogue.Description, error) &&
        ReadText(j, "Icon", catalogue.Icon, error) && ReadText(j, "Bonus", catalogue.Bonus, error) &&
        ReadInteger(j, "Platform", catalogue.Platform, error) && ReadText(j, "Url", catalogue.Url, error);
    if (!headOk) {
        engine::log::Warning("promotion catalogue ignored: {}", error);
        return std::nullopt;
    }
    const auto app = j.find("App");
    // A catalogue without `App` is valid and has an empty list, which differs from the none
    // returned for a refused text.
    if (app == j.end() || app->is_null())
        return catalogue;
    if (!app->is_array()) {
        engine::log::Warning("promotion catalogue ignored: App is not an array");
        return std::nullopt;
    }
    if (app->size() > kMaxApps) {
        engine::log::Warning("promotion catalogue ignored: App has {} entries, more than {}", app->size(),
                             kMaxApps);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < app->size(); ++i) {
        // A fresh entry each time keeps fields of a skipped one from leaking into the next. With
        // three elements and the second one bad, the result holds the first and third in order,
        // and the warning gives the index in the JSON, 1.
        PromotionConfig entry;
        if (!ReadEntry((*app)[i], entry, error)) {
            engine::log::Warning("promotion catalogue: App[{}] skipped: {}", i, error);
            continue;
        }
        catalogue.App.push_back(std::move(entry));
    }
    return catalogue;
}

std::string StoreLink(const PromotionConfig& config, const std::string& promotedPackage,
                      TypeMoreGamePanel panel) {
    // The parameters are joined on with `&`, so Url is expected to have a query already. For
    // package a.b, SceneChoose and Video the added text is
    // &c=a.b&af_adset=SceneChoose&af_ad=Video.
    return config.Url + "&c=" + promotedPackage + "&af_adset=" + ToString(panel) +
           "&af_ad=" + ToString(config.Type);
}

}  // namespace promo
}  // namespace game
