/*
 * Plays the game from boot to final report at a fixed step of 1/60 s, without a window.
 * RunHeadless first settles the options, which a recording partly overrides, then takes the folder
 * lock, boots the game and runs the frame loop; after it come the recording, the printed summary,
 * the report and the exit code. Recorded input events and world checks are matched by
 * result.framesRun, so the order of the calls inside the loop has to be the same for recording and
 * replay.
 */
#include "app/sim/HeadlessRunner.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <ostream>

#include "app/sim/AutoplayBot.h"
#include "app/sim/BackKey.h"
#include "app/sim/ContentCheck.h"
#include "app/sim/ExitCodes.h"
#include "app/sim/PlayLog.h"
#include "app/sim/ProgressLine.h"
#include "app/sim/Replay.h"
#include "app/sim/RunReport.h"
#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/storage/DataFolderLock.h"
#include "game/Boot.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/enemies/AIManager.h"
#include "game/services/GameService.h"

namespace sim {

namespace {
// Relies on the Linux /proc link to the running program. When it cannot be read the result is an
// empty path, which DefaultAssetsDir tests for.
std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// The goal counts once the last win has been collected and the next level stands in the lobby,
// so the report's currencies include the win's reward.
bool GoalReached(const RunOptions& options, const PlayLog& log) {
    // With no level goal this is false throughout, so the loop runs until its frame limit.
    if (options.levels <= 0 || log.levelsWon() < options.levels)
        return false;
    const game::GameManager* gm = game::GameManager::Instance();
    return gm != nullptr && !gm->IsLevelLoading &&
           gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
}

// Safe to ask for while the game is still loading: without a manager the level or the zombie count
// keeps its default. The stage index is raised by one for display, so stage 0 shows as wave 1.
ProgressState Progress(engine::Engine& eng) {
    ProgressState state;
    if (const game::GameManager* gm = game::GameManager::Instance())
        state.level = gm->CurrentLevel();
    state.wave = game::Events::NewStageStartEvent.currStage + 1;
    state.waves = game::Events::InitLevelEvent.wavesCount;
    if (const game::AIManager* enemies = game::AIManager::Instance())
        state.zombiesAlive = enemies->NumberOfEnemyRemaining;
    state.gameSeconds = eng.time().time();
    return state;
}

engine::WallTime FromMicros(std::int64_t micros) {
    return engine::WallTime(
        std::chrono::duration_cast<engine::WallTime::duration>(std::chrono::microseconds(micros)));
}

// Carries the calendar's start into the recording as a plain number since the clock's epoch;
// FromMicros turns it back for the replay.
std::int64_t ToMicros(engine::WallTime time) {
    return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

// These words are also stored in recordings. RunHeadless reads "skip" back as Skip and takes
// anything else for Watch, so a changed word here has to change there too.
const char* AdPolicyName(AdPolicy policy) {
    return policy == AdPolicy::Skip ? "skip" : "watch";
}
}  // namespace

// Goes into the recording, the report and the summary. A replay compares the stored word with
// "none" and takes anything else for Play.
const char* EconomyPolicyName(EconomyPolicy policy) {
    return policy == EconomyPolicy::None ? "none" : "play";
}

// Gives 0 when there is no level goal. The division tests for overflow before multiplying: were
// kFramesPerLevel 1000, 2147483 levels would still be multiplied, while 2147484 would give INT_MAX
// instead of a product that no int can hold.
int FrameLimitFor(int levels) {
    if (levels <= 0)
        return 0;
    return levels > INT_MAX / kFramesPerLevel ? INT_MAX : levels * kFramesPerLevel;
}

// Takes the first folder holding a build.json: beside the program, then the share folder of an
// installed copy. An empty program folder is ruled out because the candidates would then be
// relative to the current directory. The path built into the program is the last resort and is
// returned without a check.
std::filesystem::path DefaultAssetsDir() {
    const auto exeDir = ExecutableDir();
    for (const auto& candidate : {exeDir / "assets", exeDir / ".." / "share" / "zombie-defense" / "assets"}) {
        std::error_code ec;
        if (!exeDir.empty() && std::filesystem::is_regular_file(candidate / "build.json", ec))
            return candidate;
    }
    return ZD_SOURCE_ASSETS_DIR;
}

// Failures during setup return before the first frame with the exit code and error filled in and
// no summary printed. The options are copied because a replay or a recording changes them;
// `progress` may be null, which leaves out the progress line.
RunResult RunHeadless(const RunOptions& given, std::ostream& out, std::ostream* progress) {
    const auto wallStart = std::chrono::steady_clock::now();
    const auto wallSeconds = [&wallStart] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    RunResult result;
    RunOptions options = given;
    std::optional<Recording> replay;
    if (!options.replayPath.empty()) {
        replay = LoadRecording(options.replayPath, result.error);
        if (!replay) {
            result.exitCode = kExitReplayUnusable;
            return result;
        }
        // Compared before booting: the same seed and inputs lead to another game when the content
        // differs.
        const std::string content = ContentHash(options.assetsDir);
        if (content != replay->contentHash) {
            result.exitCode = kExitReplayUnusable;
            result.error = "the content has changed since '" + options.replayPath.string() +
                           "' was recorded (content hash " + replay->contentHash + " then, " + content +
                           " in '" + options.assetsDir.string() +
                           "' now): the replay would not play the same game";
            return result;
        }
        // Whatever shapes the course of the game comes from the recording, and the caller's values
        // for it are dropped. Autoplay is off because the bot's input is already among the
        // recorded events, and acting again would double it.
        options.seed = replay->seed;
        options.lang = replay->lang;
        options.adPolicy = replay->adPolicy == "skip" ? AdPolicy::Skip : AdPolicy::Watch;
        options.economy = replay->economy == "none" ? EconomyPolicy::None : EconomyPolicy::Play;
        options.frames = replay->frames;
        options.levels = 0;  // the recording's frames, whatever they won
        options.autoplay = false;
        // With no record path, the recording branches further down are skipped during a replay.
        options.recordPath.clear();
        options.dataDir.clear();  // a new game, as the recording started
        out << "replay: " << options.replayPath.string() << ", seed " << options.seed << ", "
            << replay->frames << " frames, " << replay->inputs.size() << " input events, "
            << replay->checks.size() << " world checks\n";
    }
    Recording recording;
    if (!options.recordPath.empty()) {
        // Tested before the game starts, so that a bad path does not cost a whole run. The frame
        // count and the calendar's start are filled in later.
        if (!CheckWritable(options.recordPath, result.error)) {
            result.exitCode = 1;
            return result;
        }
        options.dataDir.clear();  // a new game, so that the replay starts from the same store
        recording.seed = options.seed;
        recording.contentHash = ContentHash(options.assetsDir);
        recording.lang = options.lang;
        recording.adPolicy = AdPolicyName(options.adPolicy);
        recording.economy = EconomyPolicyName(options.economy);
        recording.levels = options.levels;
    }
    if (!options.reportPath.empty() && !CheckWritable(options.reportPath, result.error)) {
        result.exitCode = 1;
        return result;
    }
    // Held until the run ends: a second copy on the same folder would overwrite this one's saves.
    std::optional<engine::DataFolderLock> folderLock;
    // Without a data folder no lock is needed. A busy folder ends the run, while a lock that could
    // not be made only gives a warning. The lock is declared before the engine and so is destroyed
    // after it, which keeps the folder held while the engine shuts down.
    if (!options.dataDir.empty()) {
        folderLock.emplace(options.dataDir);
        if (folderLock->state() == engine::DataFolderLock::State::Busy) {
            result.exitCode = kExitDataFolderInUse;
            result.error = folderLock->message();
            return result;
        }
        if (folderLock->state() == engine::DataFolderLock::State::Failed)
            engine::log::Warning("Playing without the data folder lock: {}", folderLock->message());
    }
    game::BootOptions boot;
    boot.assetsDir = options.assetsDir;
    boot.dataDir = options.dataDir;
    boot.seed = options.seed;
    boot.lang = options.lang;
    boot.checkContent = [](engine::Engine& eng) {
        return CheckContent(*eng.GetSubsystem<engine::AssetDatabase>());
    };
    // Videos are timed by the engine's clock and not the machine's: at 60 frames per second of
    // game time, the 3 s of kWatchSeconds are 180 frames, however fast the run goes.
    boot.makeHost = [&options](engine::Engine& eng) -> std::unique_ptr<engine::HostBridge> {
        engine::Engine* running = &eng;
        return std::make_unique<HeadlessHost>(options.adPolicy,
                                              [running] { return running->time().unscaledTime(); });
    };
    game::Booted booted;
    try {
        booted = game::Boot(std::move(boot));
    } catch (const std::exception& e) {
        result.exitCode = 2;
        result.error = e.what();
        return result;
    }
    if (!booted.contentFault.empty()) {
        result.exitCode = kExitContent;
        result.error = booted.contentFault;
        return result;
    }
    std::unique_ptr<engine::Engine> eng = std::move(booted.engine);
    const engine::PreferenceStore& store = eng->GetSubsystem<engine::StoreSubsystem>()->store;
    if (!store.NotSavingReason().empty())
        out << "saves: progress will not be saved (" << store.NotSavingReason() << ")\n";
    // The cast holds because makeHost above creates nothing but a HeadlessHost.
    auto* host = static_cast<HeadlessHost*>(booted.host);
    auto load = booted.startLoad;
    const double step = 1.0 / 60.0;
    AutoplayBot bot(options.economy == EconomyPolicy::Play);
    PlayLog log;
    // The calendar runs with the game: the free wheel spin, daily gifts and other waits on the
    // wall clock come round as often per level played as they would for a player, however much
    // faster than real time the run goes.
    const engine::WallTime calendarStart =
        replay ? FromMicros(replay->calendarStartMicros) : eng->time().Now();
    recording.calendarStartMicros = ToMicros(calendarStart);
    engine::Input* input = eng->GetSubsystem<engine::Input>();
    if (!options.recordPath.empty() && input != nullptr) {
        // An event is stamped with the number of frames finished so far. Input made after the
        // first frame, once the counter has gone up, carries 1, and the replay feeds it when its
        // own counter is 1, just before the second frame. The callback refers to local variables,
        // so it is taken off again after the loop.
        input->SetRecorder([&recording, &result](const engine::InputEvent& event) {
            recording.inputs.push_back({result.framesRun, event});
        });
    }
    // The next recorded event to feed, and the next recorded check to compare with.
    std::size_t replayInput = 0, replayCheck = 0;
    bool diverged = false;
    // Worked out anew from the fixed start instead of adding a step each time, so rounding errors
    // do not pile up. 3600 frames move the calendar on by one minute.
    const auto pinCalendar = [&] {
        eng->time().SetNow(calendarStart + std::chrono::duration_cast<engine::WallTime::duration>(
                                               std::chrono::duration<double>(eng->time().unscaledTime())));
    };
    pinCalendar();
    std::optional<ProgressLine> line;
    std::optional<LogAboveProgress> logAbove;
    if (progress) {
        line.emplace(*progress);
        logAbove.emplace(*line);
    }
    for (int i = 0; i < options.frames && !GoalReached(options, log) && !diverged; ++i) {
        // Feeds what was recorded up to this frame before the frame runs. For events stamped 5, 5
        // and 8, both fives go in when the counter is 5, and the index then waits at the third
        // until it is 8. This needs the events in ascending order of frame.
        if (replay && input != nullptr) {
            for (;
                 replayInput < replay->inputs.size() && replay->inputs[replayInput].frame <= result.framesRun;
                 ++replayInput)
                input->Feed(replay->inputs[replayInput].event);
        }
        eng->Frame(step);
        pinCalendar();
        ++result.framesRun;
        AnswerBackKey(*eng);
        if (result.framesRun % kReplayCheckFrames == 0) {
            // Taken after the frame and the back key but before the bot and the host act, at the
            // same point in a recording and in its replay; moved elsewhere, it would no longer
            // compare with existing recordings.
            const WorldCheck now = TakeWorldCheck(result.framesRun);
            if (!options.recordPath.empty())
                recording.checks.push_back(now);
            if (replay) {
                // Passes over recorded checks older than this frame. One without an exact match in
                // frame number is neither compared nor counted.
                for (; replayCheck < replay->checks.size() && replay->checks[replayCheck].frame < now.frame;
                     ++replayCheck) {
                }
                if (replayCheck < replay->checks.size() && replay->checks[replayCheck].frame == now.frame) {
                    const std::string differs = Differences(replay->checks[replayCheck], now);
                    if (!differs.empty()) {
                        char gameTime[32];
                        std::snprintf(gameTime, sizeof gameTime, "%.2f", eng->time().time());
                        result.exitCode = kExitReplayDiffers;
                        result.error = "the replay went another way than '" + options.replayPath.string() +
                                       "' at second " + std::to_string(now.frame / kReplayCheckFrames) +
                                       " (frame " + std::to_string(now.frame) + ", game time " + gameTime +
                                       " s): " + differs + " differ from the recording";
                        diverged = true;
                    }
                    ++result.replayChecks;
                }
            }
        }
        if (options.autoplay)
            bot.Step(*eng);
        if (host)
            host->Tick();
        log.Observe(*eng);
        if (line)
            line->Update(Progress(*eng), wallSeconds());
        // Loading goes on while frames run, so its failure can only show here; it ends the run
        // without a report. Once it has succeeded the handle is dropped and not asked again.
        if (load && load->isDone()) {
            if (load->failed()) {
                result.exitCode = 2;
                result.error = load->error();
                if (line)
                    line->Finish(Progress(*eng), wallSeconds());
                logAbove.reset();
                return result;
            }
            load.reset();
        }
    }
    log.Finish();
    if (line)
        line->Finish(Progress(*eng), wallSeconds());
    // Ended only after the line has its final state, since it works through that line.
    logAbove.reset();
    result.levelsWon = log.levelsWon();
    // Detached before the recording is written, so its list of events is complete from here on.
    if (input != nullptr)
        input->SetRecorder({});
    if (!options.recordPath.empty()) {
        recording.frames = result.framesRun;
        if (!WriteFileAtomically(options.recordPath, RecordingText(recording), result.error)) {
            result.exitCode = 1;
            return result;
        }
        out << "record: " << options.recordPath.string() << ", " << recording.inputs.size()
            << " input events, " << recording.checks.size() << " world checks\n";
    }
    if (replay && !diverged)
        out << "replay: the world matched the recording at all " << result.replayChecks << " checks\n";
    // Leaves with the exit code set in the loop; no summary or report follows for a replay that
    // went astray.
    if (diverged) {
        out << "replay: " << result.error << "\n";
        return result;
    }

    RunReport report;
    report.seed = options.seed;
    report.economy = EconomyPolicyName(options.economy);
    report.adPolicy = AdPolicyName(options.adPolicy);
    report.economyStats = bot.economyStats();
    report.levels = log.levels();
    report.frames = result.framesRun;
    if (const game::GameService* services = game::GameService::Instance())
        report.analyticsEvents = services->EventCounts();
    const game::GameManager* gm = game::GameManager::Instance();
    if (gm != nullptr && gm->DataLevel()) {
        report.currentLevel = gm->CurrentLevel();
        report.displayLevel = gm->DataLevel()->DisplayLevel();
    }
    report.failedWrites = store.FailedWrites();
    report.savesProblem = store.NotSavingReason();
    // Stricter than the exit code further down: a write-protected store that gives a reason for
    // not saving counts as unsaved here, yet does not fail the run.
    report.saved = report.failedWrites == 0 && report.savesProblem.empty();
    report.wallMilliseconds = static_cast<std::int64_t>(wallSeconds() * 1000.0);
    report.peakMemoryMB = PeakMemoryMB();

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
    if (gm != nullptr) {
        // The state's number is the index, so the names have to stay in the order of the GameState
        // values.
        static constexpr const char* kStates[] = {"LOBBY", "IN_GAME", "END_GAME", "TYCOON"};
        out << "state: " << kStates[static_cast<int>(gm->GameStateController()->CurrentGameState)] << "\n";
        out << "level: " << gm->CurrentLevel() << "\n";
    }
    if (options.autoplay) {
        out << "autoplay: " << bot.stats().levelsStarted << " levels started, " << bot.stats().wins
            << " won, " << bot.stats().losses << " lost\n";
        const EconomyStats& spent = bot.economyStats();
        out << "economy: " << EconomyPolicyName(options.economy) << ", " << spent.wheelSpins
            << " free spins, " << spent.itemsEquipped << " items equipped, " << spent.statUpgrades
            << " stat upgrades, " << spent.itemLevelUps << " item level-ups, " << spent.cratesBought
            << " crates bought, " << spent.merges << " merges, " << spent.bunkerVisits << " bunker visits, "
            << spent.turretsBuilt << " turrets built, " << spent.turretUpgrades << " turret upgrades\n";
    }
    if (report.failedWrites > 0) {
        out << "saves: " << report.failedWrites << " writes to '" << store.Path().string()
            << "' failed; the progress of this run is not all saved\n";
    }
    char memory[32];
    std::snprintf(memory, sizeof memory, "%.1f", report.peakMemoryMB);
    out << "wall: " << report.wallMilliseconds << " ms, peak memory " << memory << " MB\n";

    // Written before the saves and the goal are judged, so a run that fails on either still leaves
    // its report.
    if (!options.reportPath.empty()) {
        std::string error;
        if (!WriteFileAtomically(options.reportPath, ReportJson(report).dump(2) + "\n", error)) {
            result.exitCode = 1;
            result.error = error;
            return result;
        }
    }
    // A write-protected store is the player's choice and was announced; a store lost to an error
    // (no place to create it, a full disk) means this run's progress is gone.
    const bool storeLost = !store.IsReadOnly() && !store.NotSavingReason().empty();
    // Lost saves outrank a missed goal: a run that won 2 of 3 levels and had a failed write ends
    // with kExitSavesFailed, not with the code for the goal.
    if (report.failedWrites > 0 || storeLost) {
        result.exitCode = kExitSavesFailed;
        result.error = storeLost
                           ? "progress was not saved: " + store.NotSavingReason() + " (see the log)"
                           : std::to_string(report.failedWrites) + " writes to the save file '" +
                                 store.Path().string() + "' failed (see the log); progress is not all saved";
        return result;
    }
    // Reached with the summary and report already out, so the missed goal only changes the result.
    // A run without a level goal, as in a replay, passes here whatever it won.
    if (options.levels > 0 && result.levelsWon < options.levels) {
        result.exitCode = 1;
        result.error = "stopped at the frame limit (" + std::to_string(result.framesRun) + " frames) with " +
                       std::to_string(result.levelsWon) + " of " + std::to_string(options.levels) +
                       " levels won";
    }
    return result;
}

}  // namespace sim
