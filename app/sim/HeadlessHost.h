#pragma once
// The host application of a headless run. Plain advertisement requests are only counted; a
// rewarded-video request is, under the "watch" policy, reported back as finished once 3 s of
// real time have passed since the request, and under "skip" never (the video counts as closed).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace sim {

enum class AdPolicy { Watch, Skip };

class HeadlessHost final : public engine::HostBridge {
public:
    // Seconds of real time a watched video takes.
    static constexpr double kWatchSeconds = 3.0;

    // `realNow` gives the run's real time in seconds (the engine's unscaled time).
    HeadlessHost(AdPolicy policy, std::function<double()> realNow);

    void Call(const std::string& method) override;
    void Call(const std::string& method, const std::string& argument) override;

    // Reports the watched videos whose time has come to the game's rewarded-video gate.
    void Tick();

    int requests() const { return m_requests; }
    int videoRequests() const { return m_videoRequests; }
    int videosReported() const { return m_reported; }

private:
    struct Pending {
        std::string placement;
        std::string objectName;
        double dueAt;
    };
    void Request(const std::string& method, std::optional<std::string> argument);

    AdPolicy m_policy;
    std::function<double()> m_realNow;
    std::vector<Pending> m_pending;
    int m_requests = 0;
    int m_videoRequests = 0;
    int m_reported = 0;
};

}  // namespace sim
