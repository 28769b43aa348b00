#pragma once
// The desktop's "quit the game?" question, asked when Esc is pressed in the bare lobby, where a
// phone's back key would leave the app. "Yes" closes the window; "no", or Esc again, closes the
// question. While it is up every click belongs to it. Its texts come from the interface text
// table, in the chosen language.
#include <SDL2/SDL.h>

#include "app/client/Painter.h"

namespace client {

class UiRenderer;

class QuitPrompt {
public:
    enum class Answer { None, Quit, Stay };

    void Open() { m_open = true; }
    void Close() { m_open = false; }
    bool IsOpen() const { return m_open; }
    // A click at window pixels (origin top-left) of a window this size: Quit on "yes", Stay
    // (closed) on "no", None elsewhere or when the question is not up.
    Answer Click(float x, float y, int width, int height);
    void Draw(Painter& p, UiRenderer& ui, int width, int height);

    // Where the buttons are in a window of this size.
    static SDL_FRect YesButton(int width, int height);
    static SDL_FRect NoButton(int width, int height);

private:
    bool m_open = false;
};

}  // namespace client
