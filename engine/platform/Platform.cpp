/*
 * Keeps a host installed at all times, so host() can dereference m_host without a null check.
 */
#include "engine/platform/Platform.h"

namespace engine {

Platform::Platform() : m_host(std::make_unique<NullHost>()) {}

void Platform::SetHost(std::unique_ptr<HostBridge> host) {
    m_host = host ? std::move(host) : std::make_unique<NullHost>();
}

Platform* Platform::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<Platform>() : nullptr;
}

}  // namespace engine
