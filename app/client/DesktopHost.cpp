#include "app/client/DesktopHost.h"

#include <cstdio>

#include "app/client/UiRenderer.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"

namespace client {

namespace {
bool Inside(const SDL_FRect& r, int x, int y) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}
}  // namespace

void DesktopHost::Request(const std::string& method, const std::string& argument) {
    if (!game::OpenAD::IsRewardedVideo(method))
        return;
    m_queue.push_back({method, argument, -1});
}

SDL_FRect DesktopHost::WatchButton(int width, int height) const {
    return SDL_FRect{width * 0.15f, height * 0.55f, width * 0.32f, height * 0.07f};
}

SDL_FRect DesktopHost::CloseButton(int width, int height) const {
    return SDL_FRect{width * 0.53f, height * 0.55f, width * 0.32f, height * 0.07f};
}

bool DesktopHost::Click(int x, int y, double realNow) {
    if (m_queue.empty())
        return false;
    Request_& front = m_queue.front();
    if (front.watchingSince >= 0)
        return true;  // the video is playing: nothing to press
    if (Inside(WatchButton(m_lastWidth, m_lastHeight), x, y)) {
        front.watchingSince = realNow;
    } else if (Inside(CloseButton(m_lastWidth, m_lastHeight), x, y)) {
        m_queue.pop_front();
    }
    return true;
}

void DesktopHost::Tick(double realNow) {
    if (m_queue.empty())
        return;
    Request_ front = m_queue.front();
    if (front.watchingSince < 0 || realNow - front.watchingSince < kWatchSeconds)
        return;
    m_queue.pop_front();
    game::RewardedVideoGate::Current().ReportFinished(front.placement, front.objectName);
}

void DesktopHost::Draw(SDL_Renderer* renderer, UiRenderer& ui, int width, int height, double realNow) const {
    const_cast<DesktopHost*>(this)->m_lastWidth = width;
    const_cast<DesktopHost*>(this)->m_lastHeight = height;
    if (m_queue.empty())
        return;
    const Request_& front = m_queue.front();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 200);
    SDL_FRect all{0, 0, static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderFillRectF(renderer, &all);
    SDL_FRect panel{width * 0.08f, height * 0.33f, width * 0.84f, height * 0.34f};
    SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
    SDL_RenderFillRectF(renderer, &panel);
    const int text = std::max(12, height / 40);
    ui.DrawText(renderer, "Rewarded video", text, {255, 255, 255, 255},
                SDL_FRect{panel.x, panel.y + panel.h * 0.08f, panel.w, static_cast<float>(text) * 1.5f},
                0.5f);
    ui.DrawText(renderer, front.placement + (front.objectName.empty() ? "" : " (" + front.objectName + ")"),
                text, {250, 210, 80, 255},
                SDL_FRect{panel.x, panel.y + panel.h * 0.28f, panel.w, text * 1.5f}, 0.5f);
    if (front.watchingSince >= 0) {
        char left[32];
        std::snprintf(left, sizeof left, "playing... %.1f s",
                      std::max(0.0, kWatchSeconds - (realNow - front.watchingSince)));
        ui.DrawText(renderer, left, text, {200, 200, 200, 255},
                    SDL_FRect{panel.x, panel.y + panel.h * 0.62f, panel.w, text * 1.5f}, 0.5f);
        return;
    }
    const SDL_FRect watch = WatchButton(width, height), close = CloseButton(width, height);
    SDL_SetRenderDrawColor(renderer, 70, 180, 80, 255);
    SDL_RenderFillRectF(renderer, &watch);
    SDL_SetRenderDrawColor(renderer, 150, 70, 70, 255);
    SDL_RenderFillRectF(renderer, &close);
    ui.DrawText(renderer, "watch", text, {255, 255, 255, 255}, watch, 0.5f);
    ui.DrawText(renderer, "close", text, {255, 255, 255, 255}, close, 0.5f);
}

}  // namespace client
