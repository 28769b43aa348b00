/*
 * Turns a played run into text with one JSON object per line, and reads such text back.
 * RecordingText writes a header with the settings, then inputs and world checks merged by frame,
 * then an end line; LoadRecording takes them apart again and refuses a recording without that end.
 * TakeWorldCheck reduces the soldier, the zombies and the currencies to one hash each, so that
 * Differences can tell which of them went another way. ContentHash fingerprints the assets folder
 * with the same FNV hash.
 */
#include "app/sim/Replay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/data/Profile.h"
#include "game/enemies/AIManager.h"

namespace sim {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Running 64-bit FNV-1a hash: each byte is xored in and then multiplied, so the order of the calls
// matters as much as the values. Two sides match only if they feed the same fields in the same
// order. Integers and floats go in as they lie in memory, so the result also depends on the byte
// order of the machine.
struct Fnv {
    std::uint64_t value = kFnvOffset;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= kFnvPrime;
        }
    }
    // The terminating zero keeps neighbouring texts apart: "ab" then "c" hashes differently from
    // "a" then "bc".
    void Text(const std::string& text) { Bytes(text.data(), text.size() + 1); }  // with its end
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    // By bit pattern: a replay must match bit for bit, not nearly.
    void Float(float f) {
        // Even 0.0 and -0.0, which compare equal as floats, count as different here.
        const auto bits = std::bit_cast<std::uint32_t>(f);
        Bytes(&bits, sizeof bits);
    }
    void Vec(const glm::vec3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
};

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the terminator; small values are padded with zeros, so 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::optional<std::uint64_t> FromHex(const nlohmann::json& j) {
    if (!j.is_string())
        return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    // Checked first because stoull throws on text without digits or on a value too large, and
    // would accept a sign or a "0x" prefix. At most 16 lower-case digits always fit 64 bits.
    // Shorter text passes too: "ff" gives 255.
    if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return std::stoull(s, nullptr, 16);
}

// Indexed by the numeric value of engine::Key, so the order has to follow that enum. A key added
// there needs its name at the same place, or the array ends in null pointers. The names are stored
// in recordings: renaming one makes older files lose those key events.
constexpr std::array<const char*, static_cast<std::size_t>(engine::Key::Count)> kKeyNames{
    "Escape", "Return", "Backspace", "Space", "W", "A", "S", "D", "Up", "Down", "Left", "Right"};

struct TypeName {
    engine::InputEvent::Type type;
    const char* name;
};
// Used in both directions, by InputJson and InputFromJson. A type without an entry here would be
// written without "input", and LoadRecording would then not take the line for an event.
constexpr TypeName kTypeNames[] = {
    {engine::InputEvent::Type::ScreenSize, "screenSize"},
    {engine::InputEvent::Type::ScreenDpi, "screenDpi"},
    {engine::InputEvent::Type::Pointer, "pointer"},
    {engine::InputEvent::Type::Primary, "primary"},
    {engine::InputEvent::Type::TouchDown, "touchDown"},
    {engine::InputEvent::Type::TouchMove, "touchMove"},
    {engine::InputEvent::Type::TouchUp, "touchUp"},
    {engine::InputEvent::Type::TouchCancel, "touchCancel"},
    {engine::InputEvent::Type::Key, "key"},
    {engine::InputEvent::Type::Text, "text"},
    {engine::InputEvent::Type::Stick, "stick"},
};

// Writes only the fields that the event's type uses; InputFromJson has to read the same ones for
// each type, so the two switches change together.
nlohmann::json InputJson(const RecordedInput& in) {
    using T = engine::InputEvent::Type;
    const engine::InputEvent& e = in.event;
    nlohmann::json j;
    j["frame"] = in.frame;
    for (const TypeName& t : kTypeNames) {
        if (t.type == e.type)
            j["input"] = t.name;
    }
    switch (e.type) {
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
            j["finger"] = e.id;
            // Touches carry a finger and a position, so they go on into the position fields.
            [[fallthrough]];
        case T::ScreenSize:
        case T::Pointer:
        case T::Stick:
            j["x"] = e.position.x;
            j["y"] = e.position.y;
            break;
        case T::TouchCancel:
            j["finger"] = e.id;
            break;
        case T::ScreenDpi:
            j["value"] = e.value;
            break;
        case T::Primary:
            j["down"] = e.down;
            break;
        case T::Key:
            // An id outside the table is written as "?", which InputFromJson rejects as an unknown
            // key; the rest of the recording still loads.
            j["key"] = e.id >= 0 && e.id < static_cast<int>(kKeyNames.size())
                           ? kKeyNames[static_cast<std::size_t>(e.id)]
                           : "?";
            j["down"] = e.down;
            break;
        case T::Text:
            j["text"] = e.text;
            break;
    }
    return j;
}

// One event line; nullopt (and `why`) when it is not one.
std::optional<RecordedInput> InputFromJson(const nlohmann::json& j, std::string& why) {
    using T = engine::InputEvent::Type;
    RecordedInput in;
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int>() < 0) {
        why = "no frame";
        return std::nullopt;
    }
    in.frame = j["frame"].get<int>();
    // LoadRecording calls this only for objects that have "input". A value of the wrong type here,
    // or a field missing below, throws a JSON exception, which LoadRecording catches and reports
    // as a skipped line.
    const std::string type = j["input"].get<std::string>();
    bool known = false;
    for (const TypeName& t : kTypeNames) {
        if (type == t.name) {
            in.event.type = t.type;
            known = true;
        }
    }
    if (!known) {
        why = "unknown input '" + type + "'";
        return std::nullopt;
    }
    engine::InputEvent& e = in.event;
    const auto number = [&j](const char* key) { return j.at(key).get<float>(); };
    switch (e.type) {
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
            e.id = j.at("finger").get<int>();
            [[fallthrough]];
        case T::ScreenSize:
        case T::Pointer:
        case T::Stick:
            e.position = {number("x"), number("y")};
            break;
        case T::TouchCancel:
            e.id = j.at("finger").get<int>();
            break;
        case T::ScreenDpi:
            e.value = number("value");
            break;
        case T::Primary:
            e.down = j.at("down").get<bool>();
            break;
        case T::Key: {
            const std::string name = j.at("key").get<std::string>();
            const auto found = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                                            [&name](const char* k) { return name == k; });
            if (found == kKeyNames.end()) {
                why = "unknown key '" + name + "'";
                return std::nullopt;
            }
            // The position in the name table is the key's id again, the reverse of the lookup in
            // InputJson.
            e.id = static_cast<int>(found - kKeyNames.begin());
            e.down = j.at("down").get<bool>();
            break;
        }
        case T::Text:
            e.text = j.at("text").get<std::string>();
            break;
    }
    return in;
}

nlohmann::json CheckJson(const WorldCheck& k) {
    // "second" is derived from the frame and its value is not read back; LoadRecording uses its
    // presence to tell a check from the other lines.
    return {{"frame", k.frame},
            {"second", k.frame / kReplayCheckFrames},
            {"soldier", Hex(k.soldier)},
            {"zombies", Hex(k.zombies)},
            {"currencies", Hex(k.currencies)}};
}

void HashHealth(Fnv& h, const engine::GameObject& object) {
    if (const auto* health = object.GetComponent<game::Health>()) {
        h.Float(health->CurrentHealth());
        h.Float(health->MaxHealth());
    } else {
        // Marks an object without Health. The eight 0xFF bytes equal two NaN floats, so they
        // cannot be taken for ordinary health values.
        h.Int(-1);
    }
}

}  // namespace

// Hashes relative paths, sizes and bytes, so the same files give the same result wherever the
// folder lies. A renamed file changes the hash even when its bytes stay the same. A missing folder
// yields no files and thus the hash's bare starting value.
std::string ContentHash(const std::filesystem::path& assetsDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(std::filesystem::relative(it->path(), assetsDir, ec));
    }
    // Directory iteration has no guaranteed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    Fnv h;
    for (const auto& relative : files) {
        std::ifstream in(assetsDir / relative, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string content = bytes.str();
        // The generic form uses forward slashes on every platform. The size that follows fixes
        // where the content ends, so bytes cannot shift unnoticed from one file to the next entry.
        h.Text(relative.generic_string());
        h.Int(static_cast<std::int64_t>(content.size()));
        h.Bytes(content.data(), content.size());
    }
    return Hex(h.value);
}

// Each part gets its own hasher, so a change in one leaves the other two hashes alone. Without a
// soldier or an AIManager the part keeps the starting value, which matches only a recording that
// had none at that frame either.
WorldCheck TakeWorldCheck(int frame) {
    WorldCheck check;
    check.frame = frame;
    Fnv soldier;
    if (const game::PlayerStateMachine* s = game::PlayerStateMachine::Instance()) {
        soldier.Vec(s->transform().position());
        HashHealth(soldier, s->gameObject());
    }
    check.soldier = soldier.value;
    Fnv zombies;
    if (const game::AIManager* enemies = game::AIManager::Instance()) {
        // Taken in list order: the same zombies in another order give another hash. Entries whose
        // Get() returns null add nothing.
        for (const auto& e : enemies->Enemy) {
            if (const engine::GameObject* zombie = e.Get()) {
                zombies.Vec(zombie->transform().position());
                HashHealth(zombies, *zombie);
            }
        }
    }
    check.zombies = zombies.value;
    const game::Profile profile;
    Fnv currencies;
    currencies.Int(profile.GetGold());
    currencies.Int(profile.GetGem());
    currencies.Int(profile.GetKey());
    check.currencies = currencies.value;
    return check;
}

// Empty when all three hashes match; the frame numbers are not compared, so the caller has to pair
// checks of the same frame.
std::string Differences(const WorldCheck& recorded, const WorldCheck& replayed) {
    std::vector<std::string> parts;
    if (recorded.soldier != replayed.soldier)
        parts.emplace_back("the soldier (position or health)");
    if (recorded.zombies != replayed.zombies)
        parts.emplace_back("the zombies (positions or health)");
    if (recorded.currencies != replayed.currencies)
        parts.emplace_back("the currencies");
    std::string text;
    // Two parts are joined as "A and B", three as "A, B and C": only the last one gets the "and".
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// Expects inputs and checks each sorted by frame already, since it merges them in one pass without
// sorting.
std::string RecordingText(const Recording& r) {
    std::string text;
    nlohmann::json header;
    header["replay"] = "zombie-defense";
    header["version"] = kReplayFormatVersion;
    header["seed"] = r.seed;
    header["content"] = r.contentHash;
    header["lang"] = r.lang;
    header["adPolicy"] = r.adPolicy;
    header["economy"] = r.economy;
    header["levels"] = r.levels;
    header["calendarStart"] = r.calendarStartMicros;
    text += header.dump() + "\n";
    // Events and checks in frame order, the events of a frame before its check.
    std::size_t c = 0;
    for (const RecordedInput& in : r.inputs) {
        // The strict comparison holds a check back until an input of a later frame comes. With
        // inputs at frames 60 and 61 and checks at 60 and 120, the order is input 60, check 60,
        // input 61, check 120.
        for (; c < r.checks.size() && r.checks[c].frame < in.frame; ++c) {
            text += CheckJson(r.checks[c]).dump() + "\n";
        }
        text += InputJson(in).dump() + "\n";
    }
    for (; c < r.checks.size(); ++c) {
        text += CheckJson(r.checks[c]).dump() + "\n";
    }
    // Written last, so that its absence tells LoadRecording the text is incomplete.
    text += nlohmann::json{{"end", true}, {"frames", r.frames}}.dump() + "\n";
    return text;
}

// A wrong format or version, an empty file or a missing end line gives nullopt with `error` set; a
// bad line after the first costs only that line and a warning.
std::optional<Recording> LoadRecording(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording '" + path.string() + "'";
        return std::nullopt;
    }
    const std::string where = "the recording '" + path.string() + "'";
    Recording r;
    std::string line;
    int number = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        // Counted before blank lines are passed over, so the numbers in messages match the file.
        ++number;
        if (line.empty())
            continue;
        // With exceptions off, broken text yields a discarded value, which is not an object and so
        // fails the checks below.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (number == 1) {
            if (!j.is_object() || j.value("replay", "") != "zombie-defense") {
                error = where + " is not a zombie-defense recording (line 1)";
                return std::nullopt;
            }
            if (j.value("version", 0) != kReplayFormatVersion) {
                error = where + " has format version " + j.value("version", nlohmann::json()).dump() +
                        "; this build reads version " + std::to_string(kReplayFormatVersion);
                return std::nullopt;
            }
            try {
                // Seed, content hash and calendar start must be present, since at() throws without
                // them; the other settings fall back to defaults.
                r.seed = j.at("seed").get<std::uint64_t>();
                r.contentHash = j.at("content").get<std::string>();
                r.lang = j.value("lang", "zh");
                r.adPolicy = j.value("adPolicy", "watch");
                r.economy = j.value("economy", "play");
                r.levels = j.value("levels", 0);
                r.calendarStartMicros = j.at("calendarStart").get<std::int64_t>();
            } catch (const nlohmann::json::exception& e) {
                error = where + " has a malformed first line: " + e.what();
                return std::nullopt;
            }
            continue;
        }
        // A bad line is told and left out: the world checks then show where the game went
        // another way.
        std::string why;
        try {
            if (!j.is_object()) {
                why = "not a JSON object";
            } else if (j.contains("end")) {
                // Read before `ended` is set: an end line without a usable frame count throws
                // here, and the recording is then refused as cut short.
                r.frames = j.at("frames").get<int>();
                ended = true;
            } else if (j.contains("input")) {
                if (auto event = InputFromJson(j, why))
                    r.inputs.push_back(*event);
            } else if (j.contains("second")) {
                WorldCheck k;
                k.frame = j.at("frame").get<int>();
                const auto soldier = FromHex(j.at("soldier"));
                const auto zombies = FromHex(j.at("zombies"));
                const auto currencies = FromHex(j.at("currencies"));
                // One unreadable hash drops the whole check, so no half-filled one is compared
                // later.
                if (soldier && zombies && currencies) {
                    k.soldier = *soldier;
                    k.zombies = *zombies;
                    k.currencies = *currencies;
                    r.checks.push_back(k);
                } else {
                    why = "a hash is not 16 hex digits";
                }
            } else {
                why = "neither an input, a check nor the end";
            }
        } catch (const nlohmann::json::exception& e) {
            why = e.what();
        }
        if (!why.empty())
            engine::log::Warning("replay: skipping line {} of {}: {}", number, where, why);
    }
    if (number == 0) {
        error = where + " is empty";
        return std::nullopt;
    }
    if (!ended) {
        error = where + " has no end line (the recording was cut short)";
        return std::nullopt;
    }
    // Stable, so events of the same frame keep their order in the file, such as a touchDown before
    // its touchUp. Checks are left in file order.
    std::stable_sort(r.inputs.begin(), r.inputs.end(),
                     [](const RecordedInput& a, const RecordedInput& b) { return a.frame < b.frame; });
    return r;
}

}  // namespace sim
