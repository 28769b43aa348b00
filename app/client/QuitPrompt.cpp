/*
 * Shows and answers a yes/no question laid over a darkened window. Draw and Click take the button
 * rectangles from the same two functions, so a click lands on what is seen as long as both are
 * given the same window size. While the question is closed, Draw paints nothing and Click answers
 * None.
 */
#include "app/client/QuitPrompt.h"

#include <algorithm>
#include <string>

#include "app/client/UiRenderer.h"
#include "engine/ui/TextTable.h"

namespace client {

namespace {
bool Inside(const SDL_FRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

// Without a current table, or without this entry, the id itself is shown, so a button is not left
// blank.
std::string Label(const char* id) {
    const engine::TextTable* table = engine::TextTable::Current();
    auto found = table ? table->Find(id) : std::nullopt;
    return found ? *found : std::string(id);
}
}  // namespace

SDL_FRect QuitPrompt::YesButton(int width, int height) {
    return SDL_FRect{width * 0.15f, height * 0.55f, width * 0.32f, height * 0.07f};
}

SDL_FRect QuitPrompt::NoButton(int width, int height) {
    return SDL_FRect{width * 0.53f, height * 0.55f, width * 0.32f, height * 0.07f};
}

QuitPrompt::Answer QuitPrompt::Click(float x, float y, int width, int height) {
    if (!m_open)
        return Answer::None;
    // Yes leaves the question open: acting on Quit is up to the caller. Only the no button clears
    // m_open here.
    if (Inside(YesButton(width, height), x, y))
        return Answer::Quit;
    if (Inside(NoButton(width, height), x, y)) {
        m_open = false;
        return Answer::Stay;
    }
    return Answer::None;
}

void QuitPrompt::Draw(Painter& painter, UiRenderer& ui, int width, int height) {
    if (!m_open)
        return;
    painter.FillRect(SDL_FRect{0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0, 0, 170});
    const SDL_FRect panel{width * 0.08f, height * 0.38f, width * 0.84f, height * 0.27f};
    UiArt& art = ui.art();
    const float radius = width * 0.03f;
    art.Panel(painter, panel, {40, 44, 52, 255}, radius, true);
    // Scales with the window but stops at 12: a height of 1020 gives 30, one of 340 would give 10.
    const int text = std::max(12, height / 34);
    ui.DrawText(painter, Label("quit_game.question"), text, {255, 255, 255, 255},
                SDL_FRect{panel.x, panel.y + panel.h * 0.12f, panel.w, text * 1.6f}, 0.5f);
    const SDL_FRect yes = YesButton(width, height), no = NoButton(width, height);
    art.Panel(painter, yes, {150, 70, 70, 255}, yes.h * 0.3f, true);
    art.Panel(painter, no, {70, 180, 80, 255}, no.h * 0.3f, true);
    ui.DrawText(painter, Label("common.yes"), text, {255, 255, 255, 255}, yes, 0.5f);
    ui.DrawText(painter, Label("common.no"), text, {255, 255, 255, 255}, no, 0.5f);
}

}  // namespace client
