#pragma once
// Device services of the current engine: the host bridge, vibration, the URL opener and the
// application's version and identifier. A front end installs the host it has; until then calls
// go to a NullHost.
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibration.h"

namespace engine {

class Platform final : public Subsystem {
public:
    Platform();

    HostBridge& host() { return *m_host; }
    // Takes the host (null puts the NullHost back).
    void SetHost(std::unique_ptr<HostBridge> host);
    Vibration& vibration() { return m_vibration; }
    UrlOpener& urlOpener() { return m_urlOpener; }
    void SetUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    const AppInfo& appInfo() const { return m_appInfo; }
    void SetAppInfo(AppInfo info) { m_appInfo = std::move(info); }
    void LoadAppInfo(const std::filesystem::path& file) { m_appInfo = AppInfo::Load(file); }

    // The platform of the current engine, or null when it has none.
    static Platform* Current();

private:
    std::unique_ptr<HostBridge> m_host;
    Vibration m_vibration;
    UrlOpener m_urlOpener;
    AppInfo m_appInfo;
};

}  // namespace engine
