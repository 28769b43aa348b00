#pragma once
// A host for tests: remembers every call in order, with its argument when one was passed.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace engine {

class RecordingHost final : public HostBridge {
public:
    struct Record {
        std::string method;
        std::optional<std::string> argument;  // empty when the call had no argument
        bool operator==(const Record&) const = default;
    };

    void Call(const std::string& method) override { m_calls.push_back({method, std::nullopt}); }
    void Call(const std::string& method, const std::string& argument) override {
        m_calls.push_back({method, argument});
    }

    const std::vector<Record>& calls() const { return m_calls; }
    // How many calls named `method` were made (any argument).
    int CountOf(const std::string& method) const;
    // The argument of the last call named `method` (empty when none had one).
    std::optional<std::string> LastArgumentOf(const std::string& method) const;
    void Clear() { m_calls.clear(); }

private:
    std::vector<Record> m_calls;
};

}  // namespace engine
