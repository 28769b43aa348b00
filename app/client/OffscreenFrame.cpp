/*
 * Joins a hidden context, the world, the painter and the interface into one drawable frame. Open
 * builds them in order of need, and Draw and lastDrawCount use what it built, so they may be
 * called only after it succeeded.
 */
#include "app/client/OffscreenFrame.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "app/client/GlWorld.h"
#include "app/client/HiddenGlContext.h"
#include "app/client/Painter.h"
#include "app/client/UiRenderer.h"

namespace client {

struct OffscreenFrame::Impl {
    HiddenGlContext context;
    std::unique_ptr<GlWorld> world;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<UiRenderer> ui;
    CanvasFit fit;
    int width = 0, height = 0;
    ~Impl() {
        // Their pictures live in the context: gone before it.
        ui.reset();
        painter.reset();
        world.reset();
    }
};

OffscreenFrame::OffscreenFrame() : m(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr must see the whole type to delete it.
OffscreenFrame::~OffscreenFrame() = default;

bool OffscreenFrame::Open(int width, int height, std::string& error) {
    if (!m->context.Open(error))
        return false;
    m->world = std::make_unique<GlWorld>();
    if (!m->world->Init(error))
        return false;
    m->width = width;
    m->height = height;
    m->fit = FitCanvas(width, height);
    m->painter = std::make_unique<Painter>();
    if (!m->painter->Init(error))
        return false;
    m->ui = std::make_unique<UiRenderer>();
    std::string fontError;
    m->ui->Open("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", fontError);  // texts left out without it
    return true;
}

void OffscreenFrame::Draw(const engine::SceneManager& scenes, float seconds) {
    m->world->BeginFrame(m->width, m->height);
    m->world->DrawWorld(scenes, m->fit, seconds);
    m->world->BeginInterface(m->fit);
    // The painter's pixels are those of the canvas rectangle, which BeginInterface has just made
    // the drawing area, not those of the window.
    m->painter->Begin(m->fit.width, m->fit.height);
    m->ui->DrawWorldSpace(*m->painter, scenes, m->world->camera());
    m->ui->DrawOffScreenMarkers(*m->painter, scenes, m->world->camera());
    m->ui->Draw(*m->painter, scenes, m->fit.width, m->fit.height);
    m->painter->End();
    // OpenGL queues its commands; without this wait a timed Draw could leave out rendering still
    // under way.
    glFinish();
}

int OffscreenFrame::lastDrawCount() const {
    return m->world->lastDrawCount();
}

}  // namespace client
