/*
 * Implements the host that merely logs its calls, and the lookups over the calls a recording host
 * has stored.
 */
#include "engine/platform/HostBridge.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/RecordingHost.h"

namespace engine {

void NullHost::Call(const std::string& method) {
    log::Debug("host call {} (no host installed)", method);
}

void NullHost::Call(const std::string& method, const std::string& argument) {
    log::Debug("host call {}('{}') (no host installed)", method, argument);
}

int RecordingHost::CountOf(const std::string& method) const {
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Record& r) { return r.method == method; }));
}

std::optional<std::string> RecordingHost::LastArgumentOf(const std::string& method) const {
    // Searches from the newest call and stops at the first match, so nullopt means either no such
    // call or that the latest one had no argument.
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it) {
        if (it->method == method)
            return it->argument;
    }
    return std::nullopt;
}

}  // namespace engine
