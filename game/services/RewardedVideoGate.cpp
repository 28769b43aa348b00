/*
 * Matches finished-video reports to the operations waiting for them, keyed by placement and object
 * name. Bind creates an unarmed entry, Requested arms it, ReportFinished queues a report, and
 * PollInput drains the queue and runs what is armed. Only the queue is guarded by the mutex; the
 * bindings are not, so every call but ReportFinished belongs on the main thread. Bind has to come
 * before Requested, because a request without a live binding leaves no trace.
 */
#include "game/services/RewardedVideoGate.h"

#include "engine/core/Log.h"
#include "game/services/OpenAD.h"

namespace game {

RewardedVideoGate& RewardedVideoGate::Current() {
    engine::Engine& e = engine::Engine::Current();
    auto* gate = e.GetSubsystem<RewardedVideoGate>();
    if (gate == nullptr)
        gate = &e.AddSubsystem<RewardedVideoGate>();
    return *gate;
}

void RewardedVideoGate::Bind(const std::string& placement, const std::string& objectName,
                             engine::Ref<engine::Object> owner, Reward reward) {
    // A refused call leaves an earlier binding of the same key as it was.
    if (!reward || !owner) {
        engine::log::Warning("RewardedVideoGate: binding for '{}' without an owner or operation ignored",
                             placement);
        return;
    }
    Binding& b = m_bindings[{placement, objectName}];
    // Compared before the move below empties `owner`. Rebinding by the same owner while a video
    // plays keeps the request; a new owner must ask again.
    const bool sameOwner = b.owner == owner;
    b.armed = sameOwner && b.armed;
    b.owner = std::move(owner);
    b.reward = std::move(reward);
}

void RewardedVideoGate::Unbind(const std::string& placement, const std::string& objectName,
                               const engine::Object* owner) {
    auto it = m_bindings.find({placement, objectName});
    // An entry whose owner is gone is dropped too, whoever asks, since it can no longer pay out.
    if (it != m_bindings.end() && (it->second.owner.Get() == owner || !it->second.owner))
        m_bindings.erase(it);
}

void RewardedVideoGate::UnbindAll(const engine::Object* owner) {
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        if (it->second.owner.Get() == owner || !it->second.owner)
            it = m_bindings.erase(it);
        else
            ++it;
    }
}

void RewardedVideoGate::Requested(const std::string& placement, const std::string& objectName) {
    auto it = m_bindings.find({placement, objectName});
    // Arming is a flag, not a count: two requests before a report still allow one reward.
    if (it != m_bindings.end() && it->second.owner)
        it->second.armed = true;
}

void RewardedVideoGate::ReportFinished(const std::string& placement, const std::string& objectName) {
    std::lock_guard lock(m_reportsMutex);
    m_reports.push_back({placement, objectName});
}

bool RewardedVideoGate::IsBound(const std::string& placement, const std::string& objectName) const {
    auto it = m_bindings.find({placement, objectName});
    return it != m_bindings.end() && it->second.owner;
}

bool RewardedVideoGate::IsArmed(const std::string& placement, const std::string& objectName) const {
    auto it = m_bindings.find({placement, objectName});
    return it != m_bindings.end() && it->second.owner && it->second.armed;
}

void RewardedVideoGate::PollInput() {
    std::vector<Key> reports;
    {
        // The queue is swapped out so that no operation runs under the lock. An operation that
        // itself called ReportFinished would otherwise deadlock; its report now waits for the next
        // poll.
        std::lock_guard lock(m_reportsMutex);
        reports.swap(m_reports);
    }
    for (const Key& key : reports) {
        const auto& [placement, objectName] = key;
        if (!OpenAD::IsRewardedVideo(placement)) {
            engine::log::Warning("RewardedVideoGate: report for unknown placement '{}' ignored", placement);
            continue;
        }
        // Looked up afresh for each report, because an earlier operation in this batch may have
        // removed or replaced bindings.
        auto it = m_bindings.find(key);
        if (it == m_bindings.end() || !it->second.owner) {
            if (it != m_bindings.end())
                m_bindings.erase(it);
            engine::log::Info("RewardedVideoGate: nothing waits for '{}' '{}'; report ignored", placement,
                              objectName);
            continue;
        }
        if (!it->second.armed) {
            engine::log::Info("RewardedVideoGate: no request outstanding for '{}' '{}'; report ignored",
                              placement, objectName);
            continue;
        }
        // Disarmed before the call, so that an operation which requests the next video leaves the
        // binding armed. Clearing it afterwards would lose that request, and would use `it` after
        // the operation may have erased the entry.
        it->second.armed = false;
        // A copy: the operation may unbind or rebind itself.
        Reward reward = it->second.reward;
        reward();
    }
}

}  // namespace game
