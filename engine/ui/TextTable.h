#pragma once
// The interface texts by id, each in every language the game ships, from data
// (assets/ui/texts.json):
//   { "languages": ["zh", "en"],
//     "texts": { "pause.title": { "zh": "暂停", "en": "PAUSED" }, ... } }
// A Text with a `textId` takes its text from here when it wakes, in the language the language
// source names (the game's own language switch); with no source, or a language the file does not
// list, the file's first language is read.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class TextTable final : public Subsystem {
public:
    // The current engine's table; null without an engine.
    static TextTable* Current();

    // Asked at every look-up, so the game's language is followed wherever it is set. Process-wide,
    // like the component registry; an empty source reads the first language.
    using LanguageSource = std::function<std::string()>;
    static void SetLanguageSource(LanguageSource source);

    // Reads a table (format above). A malformed entry, or one missing a listed language, is logged
    // and skipped. Returns the number of entries taken.
    int Load(const nlohmann::json& table, const std::string& source);
    // Reads a file; 0 (logged) when it is missing or not JSON.
    int LoadFile(const std::filesystem::path& file);
    void Clear();

    // The language look-ups read in: the source's answer when the table lists it, else the first.
    std::string Language() const;
    const std::vector<std::string>& languages() const { return m_languages; }
    // The text of `id` in Language(); empty when the id is unknown.
    std::optional<std::string> Find(std::string_view id) const;
    // The text of `id` in a given language; empty when either is unknown.
    std::optional<std::string> Find(std::string_view id, std::string_view language) const;
    std::vector<std::string> Ids() const;
    // A text made by the code with one value in it: `id` of the current table in its language,
    // or `fallback` without a table or such an id, with its "{0}" replaced by `value`.
    static std::string Format(std::string_view id, std::string fallback, std::string_view value);

private:
    std::vector<std::string> m_languages;
    // id -> one text per entry of m_languages, in that order.
    std::map<std::string, std::vector<std::string>, std::less<>> m_texts;
};

}  // namespace engine
