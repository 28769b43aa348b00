/*
 * Runs the game in an SDL window, from startup checks to the last frame. RunDesktopClient takes
 * the data folder lock, opens the window and its OpenGL context, boots the engine and then loops:
 * SDL events and scripted steps go into the engine's input, the engine advances in fixed steps,
 * and the world, the screens and the overlays are drawn over each other. The setup order matters,
 * since drawing needs the context and the content message needs the font. Steering merges keys,
 * stick and script into one direction, and SdlSession releases the SDL objects on whichever return
 * is taken.
 */
#include "app/client/DesktopClient.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/client/BackAction.h"
#include "app/client/DesktopHost.h"
#include "app/client/GlWorld.h"
#include "app/client/InputScript.h"
#include "app/client/QuitPrompt.h"
#include "app/client/UiRenderer.h"
#include "app/client/WorldRenderer.h"
#include "app/client/audio/SdlMixerBackend.h"
#include "app/sim/AutoplayBot.h"
#include "app/sim/BackKey.h"
#include "app/sim/ContentCheck.h"
#include "app/sim/ExitCodes.h"
#include "engine/EngineSetup.h"
#include "engine/anim/Camera.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/platform/Platform.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/ui/Canvas.h"
#include "game/Boot.h"
#include "game/core/GameManager.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiWin.h"

namespace client {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Seconds of game time in one engine step. The main loop's `frame` counts these steps, not drawn
// pictures, so 60 of them are one second of play.
constexpr double kStep = 1.0 / 60.0;
// Seconds a warning banner stays over the game.
constexpr double kBannerSeconds = 6.0;

// The font file fontconfig picks for `pattern` ("" when it finds none or is not installed).
std::string FontconfigFont(const char* pattern) {
    // The pattern is pasted between single quotes for the shell, so it must not contain one
    // itself; the callers pass fixed texts. The format prints the path without a line end, so the
    // output can be used as a file name as it is. When fc-match is missing, the shell's complaint
    // is dropped and the output is empty.
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "";
    std::string path;
    std::array<char, 512> chunk{};
    // fgets hands over at most 511 characters at a time, so a longer path arrives in pieces that
    // are joined here.
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
        path += chunk.data();
    ::pclose(pipe);
    return path;
}

// The CJK font the screens are made for; when it is missing, any font fontconfig finds (texts
// with Chinese glyphs may then show boxes, which beats no text at all), with a warning.
// ZOMBIE_DEFENSE_FONT names another first choice.
void OpenFont(UiRenderer& ui) {
    const char* asked = std::getenv("ZOMBIE_DEFENSE_FONT");
    // A variable that is set but empty counts as not set.
    const std::string first = asked != nullptr && *asked != '\0' ? asked : kFontPath;
    std::string error;
    if (ui.Open(first, error))
        return;
    // The pattern that asks for Chinese comes first, since the second may give a font without
    // those glyphs. A result equal to the first choice is skipped because opening it has just
    // failed. The warning quotes the error of the first choice; errors of the fallbacks are
    // dropped.
    for (const char* pattern : {"sans-serif:lang=zh-cn", "sans-serif"}) {
        const std::string fallback = FontconfigFont(pattern);
        std::string fallbackError;
        if (!fallback.empty() && fallback != first && ui.Open(fallback, fallbackError)) {
            std::cerr << "zombie-defense: warning: " << error << "; drawing texts with " << fallback
                      << " (from fontconfig) instead\n";
            return;
        }
    }
    std::cerr << "zombie-defense: texts are not drawn (" << error << "; fontconfig offers no usable font)\n";
}

// A message over a dark band across the top of the window.
void DrawBanner(Painter& painter, UiRenderer& ui, const std::string& text, int w, int h) {
    // Five percent of the height but at least 40 pixels: a canvas 1920 high gets a band of 96, one
    // 600 high gets 40 instead of 30. The letters take 45% of the band, so they scale with it.
    const float bandHeight = std::max(40.0f, static_cast<float>(h) * 0.05f);
    const SDL_FRect band{0.0f, 0.0f, static_cast<float>(w), bandHeight};
    painter.FillRect(band, {120, 30, 30, 230});
    ui.DrawText(painter, text, static_cast<int>(bandHeight * 0.45f), SDL_Color{255, 255, 255, 255},
                SDL_FRect{10.0f, 0.0f, static_cast<float>(w) - 20.0f, bandHeight}, 0.5f);
}

// Owns the window, the context and the gamepad. The members are filled one after the other, and
// the destructor checks each for null, so a start that stops halfway cleans up just what it had
// opened. The context goes before its window, and SDL_Quit comes last because the other calls need
// SDL running.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    SDL_GameController* pad = nullptr;
    ~SdlSession() {
        if (pad)
            SDL_GameControllerClose(pad);
        if (gl)
            SDL_GL_DeleteContext(gl);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The window's size in pixels: a screenshot is taken at the size asked for, whatever the
// display made of the hidden window.
void FrameSize(const SdlSession& sdl, const ClientOptions& options, int& w, int& h) {
    if (!options.screenshot.empty()) {
        w = options.width;
        h = options.height;
        return;
    }
    SDL_GL_GetDrawableSize(sdl.window, &w, &h);
}

// Translates the keys the game knows; nullopt for others, which the caller then does not feed at
// all. The codes follow the keyboard layout, so W is the key that types w, wherever it sits. Typed
// text takes another way, through SDL_TEXTINPUT.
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
    // A letter and its arrow share one flag, so the latest event of either decides. Keys that do
    // not steer are ignored, which lets the caller pass on whatever KeyOf returns.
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
    // Expects y to grow upwards, as the W key does; the caller turns SDL's sign round.
    void Stick(float x, float y) { m_stick = {x, y}; }
    // From the first scripted axes on, the script steers for the rest of the run, and keys and
    // stick no longer count. Axes of zero let the joystick go but do not hand control back.
    void Scripted(glm::vec2 axes) {
        m_script = axes;
        m_hasScript = true;
    }

    // Called before every engine step. The sources replace one another instead of adding up:
    // script before stick, stick before keys.
    void Apply(const engine::SceneManager& scenes) {
        // Opposite keys cancel out: left and right together give 1 - 1 = 0.
        glm::vec2 axes{static_cast<float>(m_right) - static_cast<float>(m_left),
                       static_cast<float>(m_up) - static_cast<float>(m_down)};
        // Below this length the stick counts as resting, so a worn stick does not steer by itself.
        // At (0.1, 0.1) the length is about 0.14 and the keys decide; at (0.2, 0) the stick takes
        // over.
        if (glm::length(m_stick) > 0.15f)
            axes = m_stick;
        if (m_hasScript)
            axes = m_script;
        const bool active = glm::length(axes) > 0.0f;
        // The joysticks are reset only on the first step after steering ends. Resetting them on
        // each idle step would wipe out what a finger or the mouse is doing with them.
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
    // The casts give both branches the same pointer type. A name other than "win" is taken as
    // "lose".
    const game::UICanvas* screen = which == "win" ? static_cast<const game::UICanvas*>(ui->Win())
                                                  : static_cast<const game::UICanvas*>(ui->Lose());
    return screen && screen->IsShow();
}

// Content that cannot be used: the message in the window instead of a blank screen, until the
// player closes it (a screenshot run saves the picture and ends at once). Always exit code 2.
int ShowContentFault(SdlSession& sdl, GlWorld& gl, Painter& painter, UiRenderer& ui, const std::string& fault,
                     const ClientOptions& options) {
    const std::string& screenshot = options.screenshot;
    std::cerr << "zombie-defense: " << fault << "\n";
    // Long messages are cut into lines of whole words.
    std::vector<std::string> lines;
    std::string line;
    constexpr std::size_t kLineChars = 48;
    std::size_t start = 0;
    while (start < fault.size()) {
        std::size_t end = fault.find(' ', start);
        if (end == std::string::npos)
            end = fault.size();
        const std::string word = fault.substr(start, end - start);
        // The 1 is the space between the words. With 40 characters in the line, a word of 7 makes
        // 48 and still fits, while one of 8 makes 49 and starts a new line. A single word longer
        // than the limit is not cut and gets a line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > kLineChars) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Steps over the space. After the last word `end` is the text's size, so `start` lands
        // beyond it and the loop ends.
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    bool open = true;
    // The size is read anew on each pass, so the message follows a resized window.
    while (open) {
        int windowW = 0, windowH = 0;
        FrameSize(sdl, options, windowW, windowH);
        const CanvasFit fit = FitCanvas(windowW, windowH);
        const int w = fit.width, h = fit.height;
        gl.BeginFrame(windowW, windowH);
        gl.BeginInterface(fit);
        painter.Begin(w, h);
        painter.FillRect(SDL_FRect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {24, 28, 34, 255});
        const float lineHeight = static_cast<float>(h) * 0.035f;
        float y = static_cast<float>(h) * 0.3f;
        ui.DrawText(painter, "The game content cannot be used", static_cast<int>(lineHeight * 0.8f),
                    SDL_Color{255, 120, 100, 255},
                    SDL_FRect{20.0f, y, static_cast<float>(w) - 40.0f, lineHeight}, 0.5f);
        for (const std::string& text : lines) {
            y += lineHeight;
            ui.DrawText(painter, text, static_cast<int>(lineHeight * 0.6f), SDL_Color{230, 230, 230, 255},
                        SDL_FRect{20.0f, y, static_cast<float>(w) - 40.0f, lineHeight}, 0.5f);
        }
        painter.End();
        // A picture that cannot be saved is reported but does not change the exit code: the
        // unusable content is still the reason for ending.
        if (!screenshot.empty()) {
            std::string error;
            if (!gl.SavePng(screenshot, error))
                std::cerr << "zombie-defense: cannot save " << screenshot << " (" << error << ")\n";
            return sim::kExitContent;
        }
        gl.Present(sdl.window);
        SDL_Event ev;
        // Handles events as they come and goes back to drawing after 100 ms without one, so the
        // waiting window uses little processor time.
        while (SDL_WaitEventTimeout(&ev, 100)) {
            if (ev.type == SDL_QUIT || (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE))
                open = false;
        }
    }
    return sim::kExitContent;
}

}  // namespace

// Each failure returns its exit code on the spot and leaves the clean-up to the destructors of the
// locals. Their order of declaration is therefore part of the design: the folder lock comes first,
// so it is let go last, after the engine is gone.
int RunDesktopClient(const ClientOptions& options) {
    // Held while the window is open: a second copy on the same folder would overwrite its saves.
    engine::DataFolderLock folderLock(options.run.dataDir);
    if (folderLock.state() == engine::DataFolderLock::State::Busy) {
        std::cerr << "zombie-defense: " << folderLock.message() << "\n";
        return sim::kExitDataFolderInUse;
    }
    if (folderLock.state() == engine::DataFolderLock::State::Failed)
        std::cerr << "zombie-defense: warning: playing without the data folder lock (" << folderLock.message()
                  << ")\n";
    // SDL would quietly fall back to a console or dummy video driver; with no display (and no
    // driver asked for by name, e.g. SDL_VIDEODRIVER=offscreen) there is nothing to show.
    const bool displayKnown =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    // Declared before the renderers and the engine so that it is destroyed after them; what they
    // hold in OpenGL or SDL can then still be released while the context exists.
    SdlSession sdl;
    // SDL_Init is not even tried without a known display, which is why the message below asks SDL
    // for its error only when one was known.
    if (!displayKnown || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::cerr << "zombie-defense: no display to open a window on ("
                  << (displayKnown ? SDL_GetError() : "DISPLAY is not set") << "); run with --headless\n";
        return 2;
    }
    const bool screenshot = !options.screenshot.empty();
    // OpenGL 3.3 core, the desktop twin of what a phone's OpenGL ES 3.0 offers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl.window = SDL_CreateWindow(
        "Zombie Defense", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (screenshot ? SDL_WINDOW_HIDDEN : 0));
    // With no window the context stays null, so the one check below covers both failures.
    if (sdl.window)
        sdl.gl = SDL_GL_CreateContext(sdl.window);
    if (!sdl.gl) {
        std::cerr << "zombie-defense: cannot open a window with OpenGL 3.3 (" << SDL_GetError() << ")\n";
        return 2;
    }
    // Waiting for the display's refresh keeps a played game from drawing more pictures than can be
    // shown. A screenshot run presents nothing and should not wait.
    SDL_GL_SetSwapInterval(screenshot ? 0 : 1);
    GlWorld gl;
    if (std::string glError; !gl.Init(glError)) {
        std::cerr << "zombie-defense: cannot draw the world (" << glError << ")\n";
        return 2;
    }
    // A shown window is drawn into directly; a screenshot is drawn off-screen and read back.
    gl.DrawToWindow(!screenshot);
    Painter painter;
    if (std::string glError; !painter.Init(glError)) {
        std::cerr << "zombie-defense: cannot draw the interface (" << glError << ")\n";
        return 2;
    }

    game::BootOptions boot;
    boot.assetsDir = options.run.assetsDir;
    boot.dataDir = options.run.dataDir;
    boot.seed = options.run.seed;
    boot.lang = options.run.lang;
    // Runs on the engine while it is booting, so it must rely only on what that engine already
    // has; here that is the asset database.
    boot.checkContent = [](engine::Engine& booting) {
        return sim::CheckContent(*booting.GetSubsystem<engine::AssetDatabase>());
    };
    // The loop casts booted.host back to DesktopHost, so this factory must not make another kind
    // of host without changing that cast.
    boot.makeHost = [](engine::Engine&) -> std::unique_ptr<engine::HostBridge> {
        return std::make_unique<DesktopHost>();
    };
    game::Booted booted;
    try {
        booted = game::Boot(std::move(boot));
    } catch (const std::exception& e) {
        std::cerr << "zombie-defense: " << e.what() << "\n";
        return 2;
    }
    std::unique_ptr<engine::Engine> eng = std::move(booted.engine);

    // Sound is a nicety: no audio device means silence, not a failure.
    std::string audioError;
    // Audio is started apart from the SDL_Init above, so that a machine without a sound device
    // fails here, where play goes on, and not there, where the run would end.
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
    // The font has to be open before the content check below, because ShowContentFault writes its
    // message with it.
    OpenFont(ui);
    if (engine::Assets().Exists("ui/sprite_looks.json"))
        ui.LoadSpriteLooks(engine::Assets().Resolve("ui/sprite_looks.json"));
    if (!booted.contentFault.empty())
        return ShowContentFault(sdl, gl, painter, ui, booted.contentFault, options);
    // Saves that do not reach the disk are told once, over the game, and on stderr.
    const engine::PreferenceStore& store = eng->GetSubsystem<engine::StoreSubsystem>()->store;
    std::string banner;
    // Zero means the time has not started yet. It starts when the banner is first drawn, so a slow
    // start does not use up its seconds.
    double bannerUntil = 0;
    bool failedWritesTold = false;
    if (!store.NotSavingReason().empty()) {
        banner = "Progress will not be saved: " + store.NotSavingReason();
        std::cerr << "zombie-defense: warning: " << banner << "\n";
    }

    // A script that cannot be loaded ends the run before the loop, so a mistyped file name does
    // not turn into a run without input.
    std::vector<ScriptStep> script;
    if (!options.script.empty()) {
        std::string error;
        script = LoadInputScript(options.script, error);
        if (!error.empty()) {
            std::cerr << "zombie-defense: " << error << "\n";
            return 2;
        }
    }

    auto* host = static_cast<DesktopHost*>(booted.host);
    // Real seconds for the video overlay and the banner. They run by this clock and not by game
    // steps, so they keep going in a turn that has no step.
    auto realNow = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };

    auto load = booted.startLoad;
    engine::Input* input = engine::Input::Current();
    Steering steering;
    QuitPrompt quit;
    // Esc over the quit question takes it back; Esc in the bare lobby asks it.
    const BackHooks backHooks{[&quit] {
                                  if (!quit.IsOpen())
                                      return false;
                                  quit.Close();
                                  return true;
                              },
                              [&quit] { quit.Open(); }};
    sim::AutoplayBot bot;
    // Frame on which the awaited end screen (--until) first showed; -1 before.
    int untilShownAt = -1;
    bool running = true;
    // Counts engine steps. Scripted steps, the frame limit and the animation time are all measured
    // in it.
    int frame = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    // Real time, in seconds, that the game has not yet caught up with.
    double lag = 0;
    // Set when the script has pressed the button or Escape; the press is taken back after the next
    // engine step.
    bool scriptedRelease = false;

    while (running) {
        SDL_Event ev;
        // The game sees the canvas's rectangle as its screen; pointer positions are taken into it.
        int windowW = 0, windowH = 0;
        FrameSize(sdl, options, windowW, windowH);
        const CanvasFit fit = FitCanvas(windowW, windowH);
        const int w = fit.width, h = fit.height;
        while (SDL_PollEvent(&ev)) {
            // Makes the position relative to the canvas's top left corner. With the canvas
            // starting at x = 200, a pointer at 250 becomes 50, and one at 150 becomes -50,
            // outside the canvas.
            if (ev.type == SDL_MOUSEMOTION) {
                ev.motion.x -= fit.x;
                ev.motion.y -= fit.y;
            } else if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) {
                ev.button.x -= fit.x;
                ev.button.y -= fit.y;
            }
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEMOTION:
                    // SDL counts y from the top and the engine's input from the bottom: on a
                    // canvas 960 high, 100 from the top becomes 860.
                    input->FeedPointerPosition(
                        {static_cast<float>(ev.motion.x), static_cast<float>(h - ev.motion.y)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // The topmost layer gets the click: the video overlay, then the quit question,
                    // then the game. This is the reverse of the drawing order below, and the two
                    // have to stay in step. Both overlays act on the press alone.
                    if (ev.button.button == SDL_BUTTON_LEFT && host->OverlayOpen()) {
                        if (ev.type == SDL_MOUSEBUTTONDOWN)
                            host->Click(ev.button.x, ev.button.y, realNow());
                    } else if (ev.button.button == SDL_BUTTON_LEFT && quit.IsOpen()) {
                        if (ev.type == SDL_MOUSEBUTTONDOWN &&
                            quit.Click(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), w,
                                       h) == QuitPrompt::Answer::Quit)
                            running = false;
                    } else if (ev.button.button == SDL_BUTTON_LEFT) {
                        // The position goes in before the button, so the press counts where the
                        // pointer is now and not where it was last seen.
                        input->FeedPointerPosition(
                            {static_cast<float>(ev.button.x), static_cast<float>(h - ev.button.y)});
                        input->FeedPrimaryButton(ev.type == SDL_MOUSEBUTTONDOWN);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // A held key sends repeats; without this check they would be fed as fresh
                    // presses.
                    if (ev.key.repeat)
                        break;
                    if (auto key = KeyOf(ev.key.keysym.sym)) {
                        input->FeedKey(*key, ev.type == SDL_KEYDOWN);
                        steering.Key(*key, ev.type == SDL_KEYDOWN);
                    }
                    // Called for releases too, which IsBackPress turns down. Escape thus reaches
                    // the game twice, as a key in the input and as the back action.
                    HandleBackPress(ev, backHooks);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                    HandleBackPress(ev, backHooks);
                    break;
                case SDL_TEXTINPUT:
                    input->FeedText(ev.text.text);
                    break;
                // The first pad is used and later ones are left closed. SDL also sends this event
                // for pads plugged in before the start, so no separate search is needed. For this
                // event `which` is a device index, the number SDL_GameControllerOpen takes.
                case SDL_CONTROLLERDEVICEADDED:
                    if (!sdl.pad)
                        sdl.pad = SDL_GameControllerOpen(ev.cdevice.which);
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (sdl.pad) {
                        // Axis values run from -32768 to 32767, so the division gives about -1 to
                        // 1. SDL's y grows downwards, hence the minus: a stick pushed fully up
                        // reads about -32767 and becomes 1.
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

        // Scripted steps use canvas units of the 1080x1920 reference, y counted from the top as
        // on screen; they take the same paths as the mouse and the keys.
        for (const ScriptStep& step : script) {
            if (step.frame != frame)
                continue;
            if (step.click) {
                // One scale serves both directions, taken from the width. On a canvas 540 wide it
                // is 0.5, and a click at (540, 960) lands at (270, 480).
                const float scale = static_cast<float>(w) / 1080.0f;
                const glm::vec2 window = *step.click * scale;  // origin top-left
                if (host->OverlayOpen()) {
                    host->Click(static_cast<int>(window.x), static_cast<int>(window.y), realNow());
                } else if (quit.IsOpen()) {
                    if (quit.Click(window.x, window.y, w, h) == QuitPrompt::Answer::Quit)
                        running = false;
                } else {
                    input->FeedPointerPosition({window.x, static_cast<float>(h) - window.y});
                    input->FeedPrimaryButton(true);
                    scriptedRelease = true;
                }
            }
            if (step.axes)
                steering.Scripted(*step.axes);
            // No SDL event stands behind a scripted key, so both things a real Escape does are
            // done here: feeding the input and running the back action.
            if (step.key == "Escape") {
                input->FeedKey(engine::Key::Escape, true);
                Back(backHooks);
                scriptedRelease = true;
            }
        }
        if (!running)
            break;

        // Fixed 60 Hz steps: a screenshot run steps once per rendered frame, a played game keeps
        // pace with real time.
        int steps = 1;
        if (!screenshot) {
            const Uint64 now = SDL_GetPerformanceCounter();
            lag += static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            // After a long stall, such as a dragged window, at most a quarter of a second is
            // caught up, which is 15 steps. The rest is dropped, so the game pauses instead of
            // racing ahead.
            lag = std::min(lag, 0.25);
            // Only whole steps are run and the remainder is kept for the next turn. A lag of 0.040
            // s gives 2 steps and leaves about 0.007 s.
            steps = static_cast<int>(lag / kStep);
            lag -= steps * kStep;
        }
        // The watching bot answers the video offer as its ad policy says, as it does headless.
        if (options.autoplay && host->OverlayOpen())
            host->Answer(options.run.adPolicy == sim::AdPolicy::Watch, realNow());
        // Once per turn and outside the step loop, since the video's time is real time.
        host->Tick(realNow());
        for (int i = 0; i < steps; ++i) {
            // Steering goes in before the step that should see it, and the bot acts on the state
            // after the step.
            steering.Apply(eng->scenes());
            eng->Frame(kStep);
            if (options.autoplay) {
                sim::AnswerBackKey(*eng);  // the bot's back key reaches the game through the input
                bot.Step(*eng);
            }
            // Done inside the loop so that a scripted press is down for exactly one engine step.
            // In a turn without steps it stays down until a step has run.
            if (scriptedRelease) {
                input->FeedPrimaryButton(false);
                input->FeedKey(engine::Key::Escape, false);
                scriptedRelease = false;
            }
            ++frame;
        }
        // Asked on each turn until the load ends. A failure closes the game; after success the
        // handle is dropped, so this is not checked again.
        if (load && load->isDone()) {
            if (load->failed()) {
                std::cerr << "zombie-defense: " << load->error() << "\n";
                return 2;
            }
            load.reset();
        }

        if (!options.until.empty() && untilShownAt < 0 && EndScreenShown(options.until))
            untilShownAt = frame;
        // Without an awaited screen the picture is taken at the frame limit. Otherwise it is taken
        // 60 frames after the screen was first seen: seen at 500, taken at 560.
        const bool capture =
            screenshot && (options.until.empty() ? frame >= options.run.frames
                                                 : untilShownAt >= 0 && frame >= untilShownAt + 60);
        // Reached only when a screen is awaited, because without one `capture` is already true at
        // the limit. The 60 frames have to fit in as well: with a limit of 600 the screen must be
        // up by frame 540.
        if (screenshot && !capture && frame >= options.run.frames) {
            std::cerr << "zombie-defense: the " << options.until << " screen did not show within "
                      << options.run.frames << " frames\n";
            return 3;
        }
        // A screenshot run draws only the frame it saves.
        if (screenshot && !capture)
            continue;

        gl.BeginFrame(windowW, windowH);
        // The time handed over is game time, frame 120 being 2 seconds, so a screenshot of a given
        // frame does not depend on how fast the machine ran.
        gl.DrawWorld(eng->scenes(), fit, static_cast<float>(frame) * static_cast<float>(kStep));
        gl.BeginInterface(fit);
        painter.Begin(w, h);
        // What is drawn later covers what came before: texts in the world, markers at the edge,
        // the screens, the quit question, the video overlay and last the banner.
        ui.DrawWorldSpace(painter, eng->scenes(), gl.camera());
        ui.DrawOffScreenMarkers(painter, eng->scenes(), gl.camera());
        ui.Draw(painter, eng->scenes(), w, h);
        quit.Draw(painter, ui, w, h);
        // Called even when no video is waiting, because it also notes the canvas size that the
        // host's click test uses.
        host->Draw(painter, ui, w, h, realNow());
        if (!failedWritesTold && store.FailedWrites() > 0) {
            failedWritesTold = true;
            banner = "Saving failed (is the disk full?): progress may be lost";
            // Starts the time afresh, so this message gets its full seconds even when it replaces
            // another banner.
            bannerUntil = 0;
            std::cerr << "zombie-defense: warning: " << store.FailedWrites() << " writes to '"
                      << store.Path().string() << "' failed; progress may be lost\n";
        }
        if (!banner.empty()) {
            if (bannerUntil == 0)
                bannerUntil = realNow() + kBannerSeconds;
            // A screenshot shows the banner whatever the clock says, since it draws a single
            // frame.
            if (realNow() < bannerUntil || screenshot)
                DrawBanner(painter, ui, banner, w, h);
            else
                banner.clear();
        }

        painter.End();
        if (capture) {
            std::string error;
            if (!gl.SavePng(options.screenshot, error)) {
                std::cerr << "zombie-defense: cannot save " << options.screenshot << " (" << error << ")\n";
                return 2;
            }
            std::cout << "screenshot: " << options.screenshot << " after " << frame << " frames\n";
            return 0;
        }
        gl.Present(sdl.window);
        // In a played game a limit of 0 means playing until the window is closed.
        if (!screenshot && options.run.frames > 0 && frame >= options.run.frames)
            running = false;
        // Nothing was due in this turn; a short sleep keeps the loop from spinning when presenting
        // does not wait for the display.
        if (!screenshot && steps == 0)
            SDL_Delay(1);
    }
    return 0;
}

}  // namespace client
