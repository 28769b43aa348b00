/*
 * Holds interface texts in several languages and answers look-ups by id. Load checks a table and
 * stores each id's texts by language position, so m_languages and m_texts must stay in step. Find
 * without a language first asks Language(), which consults the process-wide source on each call,
 * and Format builds on that look-up. Texts can therefore change language between calls without a
 * reload.
 */
#include "engine/ui/TextTable.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The function-local static is built on first use, so a source can be set before an engine or a
// table exists. Clear does not touch it.
TextTable::LanguageSource& Source() {
    static TextTable::LanguageSource source;
    return source;
}
}  // namespace

TextTable* TextTable::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<TextTable>() : nullptr;
}

void TextTable::SetLanguageSource(LanguageSource source) {
    Source() = std::move(source);
}

void TextTable::Clear() {
    m_languages.clear();
    m_texts.clear();
}

int TextTable::Load(const nlohmann::json& table, const std::string& source) {
    // The shape is checked first because the code below indexes \"languages\" and \"texts\"
    // directly.
    if (!table.is_object() || !table.contains("languages") || !table["languages"].is_array() ||
        !table.contains("texts") || !table["texts"].is_object()) {
        log::Error(
            "{}: the interface text table needs \"languages\" (a list) and \"texts\" (an object of id -> "
            "{{language: text}}); no texts read",
            source);
        return 0;
    }
    // Gathered in a local list, so a bad entry returns with the table as it was.
    std::vector<std::string> languages;
    for (const auto& l : table["languages"]) {
        if (!l.is_string() || l.get<std::string>().empty()) {
            log::Error("{}: a language must be a non-empty code such as \"en\", got {}; no texts read",
                       source, l.dump());
            return 0;
        }
        languages.push_back(l.get<std::string>());
    }
    if (languages.empty()) {
        log::Error("{}: the interface text table lists no language; no texts read", source);
        return 0;
    }
    // The comparison includes order: after \"zh\", \"en\", a table listing \"en\", \"zh\" is
    // refused, since its texts would land in the wrong positions. Clear lifts the restriction.
    if (!m_languages.empty() && m_languages != languages) {
        log::Error("{}: lists other languages than the texts already read; no texts read", source);
        return 0;
    }
    m_languages = languages;
    int taken = 0;
    for (const auto& [id, entry] : table["texts"].items()) {
        std::vector<std::string> texts;
        std::string fault;
        if (!entry.is_object()) {
            fault = "is not an object of language -> text";
        } else {
            // Walks the table's languages rather than the entry's own keys, which fixes the order
            // of the texts; extra languages in the entry are ignored.
            for (const std::string& language : m_languages) {
                auto it = entry.find(language);
                if (it == entry.end() || !it->is_string()) {
                    fault = "has no \"" + language + "\" text";
                    break;
                }
                texts.push_back(it->get<std::string>());
            }
        }
        // An entry with a fault is dropped whole, so every stored vector has one text per language
        // and Find can index it unchecked.
        if (!fault.empty()) {
            log::Error("{}: interface text '{}' {}; skipped", source, id, fault);
            continue;
        }
        // An id read before gets its texts replaced, and still counts as taken.
        m_texts[id] = std::move(texts);
        ++taken;
    }
    return taken;
}

int TextTable::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        log::Error("{}: cannot open the interface text table", file.string());
        return 0;
    }
    nlohmann::json table;
    try {
        in >> table;
    } catch (const std::exception& e) {
        log::Error("{}: the interface text table is not JSON ({})", file.string(), e.what());
        return 0;
    }
    return Load(table, file.string());
}

std::string TextTable::Language() const {
    if (m_languages.empty())
        return {};
    if (const LanguageSource& source = Source()) {
        const std::string wanted = source();
        if (std::find(m_languages.begin(), m_languages.end(), wanted) != m_languages.end())
            return wanted;
    }
    return m_languages.front();
}

std::optional<std::string> TextTable::Find(std::string_view id) const {
    return Find(id, Language());
}

std::optional<std::string> TextTable::Find(std::string_view id, std::string_view language) const {
    const auto lang = std::find(m_languages.begin(), m_languages.end(), language);
    const auto it = m_texts.find(id);
    if (lang == m_languages.end() || it == m_texts.end())
        return std::nullopt;
    // The language's position picks the text: with \"zh\", \"en\", asking for \"en\" reads element
    // 1.
    return it->second[static_cast<std::size_t>(lang - m_languages.begin())];
}

std::string TextTable::Format(std::string_view id, std::string fallback, std::string_view value) {
    std::string text = std::move(fallback);
    if (const TextTable* table = Current()) {
        if (auto found = table->Find(id))
            text = std::move(*found);
    }
    // Replaces just the first \"{0}\"; a text without one is returned unchanged and the value is
    // dropped.
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

std::vector<std::string> TextTable::Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, texts] : m_texts)
        ids.push_back(id);
    return ids;
}

}  // namespace engine
