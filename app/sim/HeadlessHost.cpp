/*
 * Counts the requests the game makes of its host and turns rewarded-video requests into
 * completions some time later. Both forms of Call end in Request, which under the watch policy
 * queues a video with its due time; Tick, called regularly by the run's loop, takes the due ones
 * out and reports them.
 */
#include "app/sim/HeadlessHost.h"

#include "engine/core/Log.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"

namespace sim {

HeadlessHost::HeadlessHost(AdPolicy policy, std::function<double()> realNow)
    : m_policy(policy), m_realNow(std::move(realNow)) {}

void HeadlessHost::Call(const std::string& method) {
    Request(method, std::nullopt);
}

void HeadlessHost::Call(const std::string& method, const std::string& argument) {
    Request(method, argument);
}

void HeadlessHost::Request(const std::string& method, std::optional<std::string> argument) {
    ++m_requests;
    if (!game::OpenAD::IsRewardedVideo(method))
        return;
    ++m_videoRequests;
    if (m_policy == AdPolicy::Skip) {
        engine::log::Debug("headless host: video '{}' skipped", method);
        return;
    }
    m_pending.push_back({method, argument.value_or(std::string()), m_realNow() + kWatchSeconds});
}

void HeadlessHost::Tick() {
    const double now = m_realNow();
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (now + 1e-9 >= it->dueAt) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // Reported only after the scan and from a separate list, so a report that leads to a new video
    // request can add to m_pending without upsetting the loop above.
    for (const Pending& p : due) {
        ++m_reported;
        game::RewardedVideoGate::Current().ReportFinished(p.placement, p.objectName);
    }
}

}  // namespace sim
