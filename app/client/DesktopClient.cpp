#include "app/client/DesktopClient.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/client/BackAction.h"
#include "app/client/DesktopHost.h"
#include "app/client/InputScript.h"
#include "app/client/UiRenderer.h"
#include "app/client/WorldRenderer.h"
#include "app/client/audio/SdlMixerBackend.h"
#include "app/sim/AutoplayBot.h"
#include "engine/EngineSetup.h"
#include "engine/anim/Camera.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "game/GameModule.h"
#include "game/core/CommonConst.h"
#include "game/core/GameManager.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiWin.h"

namespace client {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr double kStep = 1.0 / 60.0;

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_GameController* pad = nullptr;
    ~SdlSession() {
        if (pad)
            SDL_GameControllerClose(pad);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

std::optional<engine::Key> KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return engine::Key::Escape;
        case SDLK_RETURN:
            return engine::Key::Return;
        case SDLK_BACKSPACE:
            return engine::Key::Backspace;
        case SDLK_SPACE:
            return engine::Key::Space;
        case SDLK_w:
            return engine::Key::W;
        case SDLK_a:
            return engine::Key::A;
        case SDLK_s:
            return engine::Key::S;
        case SDLK_d:
            return engine::Key::D;
        case SDLK_UP:
            return engine::Key::Up;
        case SDLK_DOWN:
            return engine::Key::Down;
        case SDLK_LEFT:
            return engine::Key::Left;
        case SDLK_RIGHT:
            return engine::Key::Right;
        default:
            return std::nullopt;
    }
}

// WASD / arrows and the left stick steer every active joystick; when they let go, the joystick is
// left to touches and the mouse again.
class Steering {
public:
    void Key(engine::Key key, bool down) {
        switch (key) {
            case engine::Key::W:
            case engine::Key::Up:
                m_up = down;
                break;
            case engine::Key::S:
            case engine::Key::Down:
                m_down = down;
                break;
            case engine::Key::A:
            case engine::Key::Left:
                m_left = down;
                break;
            case engine::Key::D:
            case engine::Key::Right:
                m_right = down;
                break;
            default:
                break;
        }
    }
    void Stick(float x, float y) { m_stick = {x, y}; }
    void Scripted(glm::vec2 axes) {
        m_script = axes;
        m_hasScript = true;
    }

    void Apply(const engine::SceneManager& scenes) {
        glm::vec2 axes{static_cast<float>(m_right) - static_cast<float>(m_left),
                       static_cast<float>(m_up) - static_cast<float>(m_down)};
        if (glm::length(m_stick) > 0.15f)
            axes = m_stick;
        if (m_hasScript)
            axes = m_script;
        const bool active = glm::length(axes) > 0.0f;
        if (!active && !m_wasActive)
            return;
        for (auto* joystick : scenes.FindObjectsOfType<engine::VirtualJoystick>()) {
            if (active) {
                joystick->SetAxes(axes.x, axes.y);
            } else {
                joystick->Reset();
            }
        }
        m_wasActive = active;
    }

private:
    bool m_up = false, m_down = false, m_left = false, m_right = false;
    glm::vec2 m_stick{0.0f};
    glm::vec2 m_script{0.0f};
    bool m_hasScript = false;
    bool m_wasActive = false;
};

// Whether the end screen named "win" or "lose" is up.
bool EndScreenShown(const std::string& which) {
    game::UiController* ui = game::UiController::Instance();
    if (!ui)
        return false;
    const game::UICanvas* screen = which == "win" ? static_cast<const game::UICanvas*>(ui->Win())
                                                  : static_cast<const game::UICanvas*>(ui->Lose());
    return screen && screen->IsShow();
}

bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& file, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok)
        error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int RunDesktopClient(const ClientOptions& options) {
    // SDL would quietly fall back to a console or dummy video driver; with no display (and no
    // driver asked for by name, e.g. SDL_VIDEODRIVER=offscreen) there is nothing to show.
    const bool displayKnown =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    SdlSession sdl;
    if (!displayKnown || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::cerr << "zombie-defense: no display to open a window on ("
                  << (displayKnown ? SDL_GetError() : "DISPLAY is not set") << "); run with --headless\n";
        return 2;
    }
    const bool screenshot = !options.screenshot.empty();
    sdl.window =
        SDL_CreateWindow("Zombie Defense", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | (screenshot ? SDL_WINDOW_HIDDEN : 0));
    if (sdl.window)
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
    if (sdl.window && !sdl.renderer)
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::cerr << "zombie-defense: cannot open a window (" << SDL_GetError() << ")\n";
        return 2;
    }

    game::RegisterGameComponents();
    game::CommonConst::Instance().isChinesization = options.run.lang != "en";
    std::unique_ptr<engine::Engine> eng;
    try {
        engine::EngineOptions engineOptions;
        engineOptions.assetsDir = options.run.assetsDir;
        engineOptions.dataDir = options.run.dataDir;
        engineOptions.seed = options.run.seed;
        eng = engine::CreateEngine(engineOptions);
    } catch (const std::exception& e) {
        std::cerr << "zombie-defense: " << e.what() << "\n";
        return 2;
    }

    // Sound is a nicety: no audio device means silence, not a failure.
    std::string audioError;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        auto backend = std::make_unique<SdlMixerBackend>();
        if (backend->Open(audioError)) {
            if (auto* audio = engine::AudioSystem::Current())
                audio->SetBackend(std::move(backend));
        } else {
            std::cerr << "zombie-defense: playing without sound (" << audioError << ")\n";
        }
    }

    UiRenderer ui;
    std::string fontError;
    if (!ui.Open(kFontPath, fontError))
        std::cerr << "zombie-defense: texts are not drawn (" << fontError << ")\n";
    WorldRenderer world;

    std::vector<ScriptStep> script;
    if (!options.script.empty()) {
        std::string error;
        script = LoadInputScript(options.script, error);
        if (!error.empty()) {
            std::cerr << "zombie-defense: " << error << "\n";
            return 2;
        }
    }

    auto ownedHost = std::make_unique<DesktopHost>();
    DesktopHost* host = ownedHost.get();
    if (auto* platform = engine::Platform::Current())
        platform->SetHost(std::move(ownedHost));
    auto realNow = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };

    auto load = eng->scenes().LoadSceneAsync(0, engine::LoadSceneMode::Single);
    engine::Input* input = engine::Input::Current();
    Steering steering;
    sim::AutoplayBot bot;
    // Frame on which the awaited end screen (--until) first showed; -1 before.
    int untilShownAt = -1;
    bool running = true;
    int frame = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    double lag = 0;
    bool scriptedClickUp = false;

    while (running) {
        SDL_Event ev;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEMOTION:
                    input->FeedPointerPosition(
                        {static_cast<float>(ev.motion.x), static_cast<float>(h - ev.motion.y)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && host->OverlayOpen()) {
                        if (ev.type == SDL_MOUSEBUTTONDOWN)
                            host->Click(ev.button.x, ev.button.y, realNow());
                    } else if (ev.button.button == SDL_BUTTON_LEFT) {
                        input->FeedPointerPosition(
                            {static_cast<float>(ev.button.x), static_cast<float>(h - ev.button.y)});
                        input->FeedPrimaryButton(ev.type == SDL_MOUSEBUTTONDOWN);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (ev.key.repeat)
                        break;
                    if (auto key = KeyOf(ev.key.keysym.sym)) {
                        input->FeedKey(*key, ev.type == SDL_KEYDOWN);
                        steering.Key(*key, ev.type == SDL_KEYDOWN);
                    }
                    HandleBackPress(ev);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                    HandleBackPress(ev);
                    break;
                case SDL_TEXTINPUT:
                    input->FeedText(ev.text.text);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    if (!sdl.pad)
                        sdl.pad = SDL_GameControllerOpen(ev.cdevice.which);
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (sdl.pad) {
                        const float x =
                            SDL_GameControllerGetAxis(sdl.pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
                        const float y =
                            -SDL_GameControllerGetAxis(sdl.pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
                        steering.Stick(x, y);
                    }
                    break;
                default:
                    break;
            }
        }
        input->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        // The game's view test (spawns out of sight) must see what this window shows.
        if (engine::Camera* cam = engine::Camera::Main())
            cam->aspect = static_cast<float>(w) / static_cast<float>(std::max(h, 1));

        // Scripted steps use canvas units of the 1080x1920 reference, like the screens do.
        for (const ScriptStep& step : script) {
            if (step.frame != frame)
                continue;
            if (step.click) {
                const float scale = static_cast<float>(w) / 1080.0f;
                input->FeedPointerPosition(*step.click * scale);
                input->FeedPrimaryButton(true);
                scriptedClickUp = true;
            }
            if (step.axes)
                steering.Scripted(*step.axes);
            if (!step.key.empty() && step.key == "Escape")
                input->FeedKey(engine::Key::Escape, true);
        }

        // Fixed 60 Hz steps: a screenshot run steps once per rendered frame, a played game keeps
        // pace with real time.
        int steps = 1;
        if (!screenshot) {
            const Uint64 now = SDL_GetPerformanceCounter();
            lag += static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            lag = std::min(lag, 0.25);
            steps = static_cast<int>(lag / kStep);
            lag -= steps * kStep;
        }
        host->Tick(realNow());
        for (int i = 0; i < steps; ++i) {
            steering.Apply(eng->scenes());
            eng->Frame(kStep);
            if (options.autoplay)
                bot.Step(*eng);
            if (scriptedClickUp) {
                input->FeedPrimaryButton(false);
                input->FeedKey(engine::Key::Escape, false);
                scriptedClickUp = false;
            }
            ++frame;
        }
        if (load && load->isDone()) {
            if (load->failed()) {
                std::cerr << "zombie-defense: " << load->error() << "\n";
                return 2;
            }
            load.reset();
        }

        if (!options.until.empty() && untilShownAt < 0 && EndScreenShown(options.until))
            untilShownAt = frame;
        const bool capture =
            screenshot && (options.until.empty() ? frame >= options.run.frames
                                                 : untilShownAt >= 0 && frame >= untilShownAt + 60);
        if (screenshot && !capture && frame >= options.run.frames) {
            std::cerr << "zombie-defense: the " << options.until << " screen did not show within "
                      << options.run.frames << " frames\n";
            return 3;
        }
        // A screenshot run draws only the frame it saves.
        if (screenshot && !capture)
            continue;

        SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.renderer, 24, 28, 34, 255);
        SDL_RenderClear(sdl.renderer);
        world.Draw(sdl.renderer, eng->scenes(), w, h);
        ui.DrawWorldSpace(sdl.renderer, eng->scenes(), world.camera());
        ui.DrawOffScreenMarkers(sdl.renderer, eng->scenes(), world.camera());
        ui.Draw(sdl.renderer, eng->scenes(), w, h);
        host->Draw(sdl.renderer, ui, w, h, realNow());

        if (capture) {
            std::string error;
            if (!SavePng(sdl.renderer, w, h, options.screenshot, error)) {
                std::cerr << "zombie-defense: cannot save " << options.screenshot << " (" << error << ")\n";
                return 2;
            }
            std::cout << "screenshot: " << options.screenshot << " after " << frame << " frames\n";
            return 0;
        }
        SDL_RenderPresent(sdl.renderer);
        if (!screenshot && options.run.frames > 0 && frame >= options.run.frames)
            running = false;
        if (!screenshot && steps == 0)
            SDL_Delay(1);
    }
    return 0;
}

}  // namespace client
