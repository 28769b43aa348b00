/*
 * Handles the game's rewarded videos and vibration on a desktop. Request queues a video, Draw
 * shows the first one as an overlay, Click or Answer starts or drops it, and Tick reports it to
 * the game once it has run long enough. The `realNow` values passed in must come from one clock,
 * since they are subtracted from each other. Vibration takes a separate path, from the platform's
 * event to the rumble of the open gamepads.
 */
#include "app/client/DesktopHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/client/UiRenderer.h"
#include "engine/platform/Platform.h"
#include "game/core/CommonConst.h"
#include "game/data/PlayerDataManager.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"

namespace client {

namespace {
bool Inside(const SDL_FRect& r, int x, int y) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}
}  // namespace

// Other requests are ignored. Videos asked for while one is showing wait their turn in the queue.
void DesktopHost::Request(const std::string& method, const std::string& argument) {
    if (!game::OpenAD::IsRewardedVideo(method))
        return;
    // A start time of -1 marks a video that is offered but not yet being watched.
    m_queue.push_back({method, argument, -1});
}

// The overlay looks like one of the game's pop-ups: a panel over the dimmed game, a screen with a
// play sign, a big green button and a round close button at the panel's top right.
namespace {
// Shared by drawing and click tests, so the buttons react where they are seen. On a 1080x1920
// canvas the panel is about 907 wide and 768 high, starting at (86, 576).
SDL_FRect PanelRect(int width, int height) {
    return SDL_FRect{width * 0.08f, height * 0.3f, width * 0.84f, height * 0.4f};
}
}  // namespace

SDL_FRect DesktopHost::WatchButton(int width, int height) const {
    const SDL_FRect panel = PanelRect(width, height);
    return SDL_FRect{panel.x + panel.w * 0.2f, panel.y + panel.h * 0.74f, panel.w * 0.6f, panel.h * 0.17f};
}

SDL_FRect DesktopHost::CloseButton(int width, int height) const {
    const SDL_FRect panel = PanelRect(width, height);
    // Nine percent of the width but never under 24 pixels, so it can still be hit on a small
    // canvas: 97 at a width of 1080, 24 at 200. A quarter of it sticks out past the panel's top
    // and right edges.
    const float side = std::max(24.0f, width * 0.09f);
    return SDL_FRect{panel.x + panel.w - side * 0.75f, panel.y - side * 0.25f, side, side};
}

// True means the overlay took the click, also when it hit neither button, so that nothing behind
// it reacts. The buttons are placed by the size noted in the last Draw.
bool DesktopHost::Click(int x, int y, double realNow) {
    if (m_queue.empty())
        return false;
    Request_& front = m_queue.front();
    if (Inside(CloseButton(m_lastWidth, m_lastHeight), x, y)) {
        m_queue.pop_front();  // closed early: no reward
    } else if (front.watchingSince < 0 && Inside(WatchButton(m_lastWidth, m_lastHeight), x, y)) {
        front.watchingSince = realNow;
    }
    return true;
}

void DesktopHost::Answer(bool watch, double realNow) {
    if (m_queue.empty())
        return;
    // May be called on each turn: the start time is set once and then left alone. Declining drops
    // the request without a report, as the close button does.
    Request_& front = m_queue.front();
    if (!watch)
        m_queue.pop_front();
    else if (front.watchingSince < 0)
        front.watchingSince = realNow;
}

void DesktopHost::ListenForVibration() {
    engine::Platform* platform = engine::Platform::Current();
    // Tick calls this each time, so the listener is added once the platform exists, and only once
    // for the same platform.
    if (platform == nullptr || platform == m_rumbleSource)
        return;
    m_rumbleSource = platform;
    // The listener may outlive this host, so it holds no pointer to it, only a weak handle that
    // expires along with it.
    std::weak_ptr<int> alive = m_alive;
    platform->vibration().vibrated.Add(engine::ListenerKey::Of(this, 0), [alive](int milliseconds) {
        if (!alive.expired())
            Rumble(milliseconds);
    });
}

void DesktopHost::Rumble(int milliseconds) {
    if (!game::PlayerDataManager::GetVibrateSetting())
        return;
    // The pads the client has opened; a pad that cannot rumble just says so.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        // A length of zero or less becomes 1 ms; cast to unsigned, a negative one would be
        // enormous.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(pad, 0x6000, 0xC000, static_cast<Uint32>(std::max(milliseconds, 1)));
    }
}

void DesktopHost::Tick(double realNow) {
    ListenForVibration();
    if (m_queue.empty())
        return;
    // A copy, because the entry leaves the queue before it is reported. The game may ask for
    // another video from within the report and then finds this one already gone.
    Request_ front = m_queue.front();
    if (front.watchingSince < 0 || realNow - front.watchingSince < kWatchSeconds)
        return;
    m_queue.pop_front();
    game::RewardedVideoGate::Current().ReportFinished(front.placement, front.objectName);
}

void DesktopHost::Draw(Painter& painter, UiRenderer& ui, int width, int height, double realNow) const {
    // Noted before the early return, so the size is up to date by the time an overlay opens.
    const_cast<DesktopHost*>(this)->m_lastWidth = width;
    const_cast<DesktopHost*>(this)->m_lastHeight = height;
    if (m_queue.empty())
        return;
    const Request_& front = m_queue.front();
    const bool chinese = game::CommonConst::Instance().isChinesization;
    UiArt& art = ui.art();
    painter.FillRect(SDL_FRect{0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0, 0, 170});
    const float radius = width * 0.03f;
    const SDL_FRect panel = PanelRect(width, height);
    art.Panel(painter, panel, {58, 64, 82, 255}, radius, true);
    // Clear of the close button on the right.
    const int title = std::max(11, height / (chinese ? 36 : 46));
    ui.DrawText(
        painter, chinese ? "观看短视频领取奖励" : "watch a short video for the reward", title,
        {255, 220, 90, 255},
        SDL_FRect{panel.x + panel.w * 0.04f, panel.y + panel.h * 0.04f, panel.w * 0.84f, title * 1.8f}, 0.5f);

    // The "screen" the video plays on.
    const SDL_FRect screen{panel.x + panel.w * 0.1f, panel.y + panel.h * 0.2f, panel.w * 0.8f,
                           panel.h * 0.5f};
    art.Panel(painter, screen, {22, 24, 32, 255}, radius * 0.6f, false);
    const bool playing = front.watchingSince >= 0;
    const double left =
        playing ? std::max(0.0, kWatchSeconds - (realNow - front.watchingSince)) : kWatchSeconds;
    if (playing) {
        // The countdown in big digits, and a bar along the screen's foot.
        char digits[8];
        // Rounded up, so 2.3 seconds left shows 3 and 0 appears only when the time is over. The
        // text in the button's place rounds the same way.
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(std::ceil(left)));
        const int big = std::max(20, static_cast<int>(screen.h * 0.5f));
        ui.DrawText(painter, digits, big, {255, 255, 255, 255}, screen, 0.5f);
        const SDL_FRect track{screen.x + screen.w * 0.06f, screen.y + screen.h * 0.84f, screen.w * 0.88f,
                              screen.h * 0.07f};
        art.Panel(painter, track, {60, 64, 76, 255}, track.h * 0.5f, false);
        SDL_FRect done = track;
        // The bar grows as the time runs down: with a quarter of it left, three quarters are
        // filled.
        done.w *= static_cast<float>(1.0 - left / kWatchSeconds);
        art.Panel(painter, done, {255, 190, 40, 255}, track.h * 0.5f, false);
    } else {
        const float side = screen.h * 0.55f;
        art.Icon(
            painter, "icon_video",
            SDL_FRect{screen.x + (screen.w - side) * 0.5f, screen.y + (screen.h - side) * 0.5f, side, side},
            {235, 235, 245, 255});
    }
    const int text = std::max(12, height / 40);
    const SDL_FRect watch = WatchButton(width, height);
    // While the video runs, the button's place holds the waiting text; Click ignores that spot
    // then.
    if (playing) {
        char line[64];
        std::snprintf(line, sizeof line, chinese ? "奖励将在 %.0f 秒后发放" : "reward in %.0f s",
                      std::ceil(left));
        ui.DrawText(painter, line, text, {210, 214, 226, 255}, watch, 0.5f);
    } else {
        art.Panel(painter, watch, {72, 190, 84, 255}, watch.h * 0.3f, true);
        ui.DrawText(painter, chinese ? "观看" : "watch", text, {255, 255, 255, 255}, watch, 0.5f);
    }
    const SDL_FRect close = CloseButton(width, height);
    art.Panel(painter, close, {215, 70, 64, 255}, close.w * 0.5f, true);
    const float inset = close.w * 0.26f;
    art.Icon(painter, "icon_close",
             {close.x + inset, close.y + inset, close.w - 2 * inset, close.h - 2 * inset},
             {255, 255, 255, 255});
}

}  // namespace client
