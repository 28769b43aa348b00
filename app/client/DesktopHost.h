#pragma once
// The host application of the desktop game. A rewarded-video request opens a pop-up offering a
// short video for the reward: "watch" plays a 3 s stand-in with a countdown and then reports the
// video finished to the game; the round close button reports nothing, before or during the video
// (a video closed early pays no reward). Other requests are
// counted and ignored, as a desktop has no advertisements to show. The game's vibration pops
// rumble the gamepads while the player's vibration switch is on.
#include <SDL2/SDL.h>

#include <deque>
#include <memory>
#include <string>

#include "app/client/Painter.h"
#include "engine/platform/HostBridge.h"

namespace client {

class UiRenderer;

class DesktopHost final : public engine::HostBridge {
public:
    static constexpr double kWatchSeconds = 3.0;

    void Call(const std::string& method) override { Request(method, {}); }
    void Call(const std::string& method, const std::string& argument) override { Request(method, argument); }

    // True while the overlay is up: clicks belong to it, not to the game.
    bool OverlayOpen() const { return !m_queue.empty(); }
    // A click at window pixels; true when the overlay took it.
    bool Click(int x, int y, double realNow);
    // The choice a player makes on the offer in front, without a click: watch it (a video already
    // playing plays on) or close it unpaid.
    void Answer(bool watch, double realNow);
    // Reports a finished video once its 3 s have passed; starts listening for vibration pops.
    void Tick(double realNow);
    void Draw(Painter& p, UiRenderer& ui, int width, int height, double realNow) const;

private:
    struct Request_ {
        std::string placement;
        std::string objectName;
        double watchingSince = -1;  // < 0: waiting for a choice
    };
    void Request(const std::string& method, const std::string& argument);
    void ListenForVibration();
    // One pop on every open gamepad, `milliseconds` long, unless vibration is switched off.
    static void Rumble(int milliseconds);
    SDL_FRect WatchButton(int width, int height) const;
    SDL_FRect CloseButton(int width, int height) const;

    std::deque<Request_> m_queue;
    int m_lastWidth = 540, m_lastHeight = 960;
    // The platform listened to, and a token the listener checks, so a pop after this host is gone
    // does nothing (the platform outlives its vibration's listeners in no fixed order).
    const void* m_rumbleSource = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace client
