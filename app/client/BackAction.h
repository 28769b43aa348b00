#pragma once
// The phone's back key in the window: Esc, or a gamepad's back button.
#include <SDL2/SDL.h>

#include <functional>

namespace client {

// True for a back press: Esc going down (not a key repeat) or a gamepad's back button going down.
bool IsBackPress(const SDL_Event& event);

// What the back key does in the game as it stands: pause during play (or leave the pause
// screen), step back from the screen on top, and from the bare lobby ask whether to quit. The
// win and lose screens have no back action.
//
// The window's own overlays take part through the hooks: `closeOverlay` takes back an overlay of
// the window (true when there was one, and nothing else happens); `askQuit` asks, from the bare
// lobby, whether to quit the game (without it the quit screen of the game is opened).
struct BackHooks {
    std::function<bool()> closeOverlay;
    std::function<void()> askQuit;
};
void Back(const BackHooks& hooks = {});

// Runs Back for a back press; true when the event was one.
bool HandleBackPress(const SDL_Event& event, const BackHooks& hooks = {});

}  // namespace client
