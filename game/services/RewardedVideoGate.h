#pragma once
// Brings finished rewarded videos back to the feature that asked for them.
//
// A feature that offers a video binds its reward operation to its placement (and, for the two
// placements that pass one, its object's name) while it is active, and unbinds when it goes.
// Asking the host for the video (OpenAD::ADVideo) arms the binding. The host reports a finished
// video by placement and name, from any thread; at the start of the next frame, on the main
// thread, an armed binding whose owner still exists runs its operation once and is disarmed.
// Anything else is ignored: an unknown placement, nothing bound, no request outstanding (a
// duplicated report), or an owner that was closed meanwhile.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

class RewardedVideoGate final : public engine::Subsystem {
public:
    using Reward = std::function<void()>;

    // The gate of the current engine (added to it on first use).
    static RewardedVideoGate& Current();

    // Binds `reward` for (placement, objectName) while `owner` lives; replaces an earlier binding
    // of the same key (keeping whether it was armed only when the owner is the same).
    void Bind(const std::string& placement, const std::string& objectName, engine::Ref<engine::Object> owner,
              Reward reward);
    void Bind(const std::string& placement, engine::Ref<engine::Object> owner, Reward reward) {
        Bind(placement, std::string(), std::move(owner), std::move(reward));
    }
    // Drops the binding, if `owner` holds it (a newer owner's binding stays).
    void Unbind(const std::string& placement, const std::string& objectName, const engine::Object* owner);
    void Unbind(const std::string& placement, const engine::Object* owner) {
        Unbind(placement, std::string(), owner);
    }
    // Drops every binding of `owner`.
    void UnbindAll(const engine::Object* owner);

    // A video was requested for this key: the next report for it counts.
    void Requested(const std::string& placement, const std::string& objectName = std::string());
    // The host's report of a finished video; safe from any thread, applied at the next frame.
    void ReportFinished(const std::string& placement, const std::string& objectName = std::string());

    bool IsBound(const std::string& placement, const std::string& objectName = std::string()) const;
    bool IsArmed(const std::string& placement, const std::string& objectName = std::string()) const;

    // Start of the frame: runs the reports that arrived since the last one.
    void PollInput() override;

private:
    struct Binding {
        engine::Ref<engine::Object> owner;
        Reward reward;
        bool armed = false;
    };
    using Key = std::pair<std::string, std::string>;

    std::map<Key, Binding> m_bindings;
    mutable std::mutex m_reportsMutex;
    std::vector<Key> m_reports;
};

}  // namespace game
