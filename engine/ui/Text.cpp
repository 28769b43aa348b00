/*
 * Swaps in the table's text once, as the object wakes; nothing here repeats the look-up later.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TextTable.h"

namespace engine {

void Text::Awake() {
    if (textId.empty())
        return;
    const TextTable* table = TextTable::Current();
    // A null table counts as not found, so the warning covers it too.
    if (auto found = table ? table->Find(textId) : std::nullopt) {
        text = *found;
        return;
    }
    log::Warning("Text on '{}': interface text '{}' is not in the text table; '{}' kept", gameObject().Name(),
                 textId, text);
}

}  // namespace engine
