#include "app/sim/HeadlessRunner.h"

#include "app/sim/AutoplayBot.h"

#include <unistd.h>

#include <ostream>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/GameModule.h"
#include "game/core/CommonConst.h"
#include "game/core/GameManager.h"

namespace sim {

namespace {
std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}
}  // namespace

std::filesystem::path DefaultAssetsDir() {
    const auto exeDir = ExecutableDir();
    for (const auto& candidate : {exeDir / "assets", exeDir / ".." / "share" / "zombie-defense" / "assets"}) {
        std::error_code ec;
        if (!exeDir.empty() && std::filesystem::is_regular_file(candidate / "build.json", ec))
            return candidate;
    }
    return ZD_SOURCE_ASSETS_DIR;
}

RunResult RunHeadless(const RunOptions& options, std::ostream& out) {
    RunResult result;
    engine::EngineOptions engineOptions;
    engineOptions.assetsDir = options.assetsDir;
    engineOptions.dataDir = options.dataDir;
    engineOptions.seed = options.seed;
    game::RegisterGameComponents();
    game::CommonConst::Instance().isChinesization = options.lang != "en";
    std::unique_ptr<engine::Engine> eng;
    try {
        eng = engine::CreateEngine(engineOptions);
    } catch (const std::exception& e) {
        result.exitCode = 2;
        result.error = e.what();
        return result;
    }
    engine::Engine* running = eng.get();
    auto ownedHost = std::make_unique<HeadlessHost>(options.adPolicy,
                                                    [running] { return running->time().unscaledTime(); });
    HeadlessHost* host = ownedHost.get();
    if (auto* platform = eng->GetSubsystem<engine::Platform>())
        platform->SetHost(std::move(ownedHost));
    else
        host = nullptr;
    auto load = eng->scenes().LoadSceneAsync(0, engine::LoadSceneMode::Single);
    const double step = 1.0 / 60.0;
    AutoplayBot bot;
    for (int i = 0; i < options.frames; ++i) {
        eng->Frame(step);
        ++result.framesRun;
        if (options.autoplay)
            bot.Step(*eng);
        if (host)
            host->Tick();
        if (load && load->isDone()) {
            if (load->failed()) {
                result.exitCode = 2;
                result.error = load->error();
                return result;
            }
            load.reset();
        }
    }
    out << "frames: " << result.framesRun << "\n";
    out << "seed: " << options.seed << "\n";
    out << "scenes:";
    for (int i = 0; i < eng->scenes().sceneCount(); ++i)
        out << " " << eng->scenes().GetSceneAt(i)->name();
    out << "\n";
    if (host) {
        out << "ads: " << host->requests() << " requests, " << host->videoRequests() << " videos, "
            << host->videosReported() << " reported\n";
    }
    if (const game::GameManager* gm = game::GameManager::Instance()) {
        static constexpr const char* kStates[] = {"LOBBY", "IN_GAME", "END_GAME", "TYCOON"};
        out << "state: " << kStates[static_cast<int>(gm->GameStateController()->CurrentGameState)] << "\n";
        out << "level: " << gm->CurrentLevel() << "\n";
    }
    if (options.autoplay) {
        out << "autoplay: " << bot.stats().levelsStarted << " levels started, " << bot.stats().wins
            << " won, " << bot.stats().losses << " lost\n";
    }
    return result;
}

}  // namespace sim
