#include "engine/platform/Vibration.h"

#include <algorithm>

namespace engine {

void Vibration::Vibrate(int milliseconds) {
    if (!enabled)
        return;
    // A motor cannot do less than a tick or hold for longer than a second of buzzing usefully.
    const int length = std::clamp(milliseconds, 1, 1000);
    m_requests.push_back(length);
    vibrated.Emit(length);
}

}  // namespace engine
