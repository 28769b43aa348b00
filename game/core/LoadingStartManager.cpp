/*
 * Runs three overlapping activities: an asynchronous scene load, a bar tween and a routine that
 * animates the dots. Init keeps the screen's root object alive before it requests the load,
 * because a Single load replaces the current scene. The end of the bar tween starts Fade, which
 * waits for the load, and the end of the fade sets GameLoaded, the flag that stops the dots.
 */
#include "game/core/LoadingStartManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenSubsystem.h"
#include "game/core/CommonConst.h"

namespace game {

void LoadingStartManager::OnEnable() {
    if (!Claim())
        return;
    CurrentChecking = std::string(CommonConst::Instance().Loading());
}

void LoadingStartManager::Start() {
    if (engine::Text* v = Version.Get()) {
        const engine::Platform* platform = engine::Platform::Current();
        // Version 1.2.0 is shown as 1.2.0.000.0; without a platform the label reads 0.0.0.000.0.
        v->SetText((platform ? platform->appInfo().version : std::string("0.0.0")) + ".000.0");
    }
    Init();
}

void LoadingStartManager::Init() {
    // The loading screen stays on top while the main scene replaces this one.
    engine::Scenes().DontDestroyOnLoad(&gameObject().transform().root()->gameObject());
    LoadMasterLevel();
    RunLoadingBar();
    StartRoutine(TextNarrator());
}

void LoadingStartManager::LoadMasterLevel() {
    // The handle is kept because Fade polls it to learn when the scene is ready.
    loadSceneAsync = engine::Scenes().LoadSceneAsync(1, engine::LoadSceneMode::Single);
}

void LoadingStartManager::RunLoadingBar() {
    engine::Ref<engine::Image> bar = imgLoading.ref();
    engine::Ref<LoadingStartManager> self = this;
    // Out-quint covers about 97 % of the distance in the first half of the time, so from empty the
    // bar stands near 0.87 after 2.5 of 5 seconds and then creeps to 0.9.
    engine::Tweens()
        .To([bar] { return bar ? bar->fillAmount : 0.0f; },
            [bar](float v) {
                if (bar)
                    bar->SetFillAmount(v);
            },
            0.9f, timeLoading)
        .SetEase(engine::Ease::OutQuint)
        .SetLink(engine::Ref<engine::Object>(this))
        .OnComplete([self] {
            if (self && self->gameObject().activeInHierarchy())
                self->StartRoutine(self->Fade());
        });
}

engine::Routine LoadingStartManager::Fade() {
    auto load = loadSceneAsync;  // held by the frame; the wait reads it by reference
    // A null handle counts as finished, so the wait ends at once when there is no load to poll.
    co_await engine::WaitUntil([&load] { return !load || load->isDone(); });
    engine::Ref<engine::Image> bar = imgLoading.ref();
    // This tween is not awaited. The fade below starts in the same step, so the bar is full about
    // halfway through the 0.2 s fade.
    engine::Tweens()
        .To([bar] { return bar ? bar->fillAmount : 1.0f; },
            [bar](float v) {
                if (bar)
                    bar->SetFillAmount(v);
            },
            1.0f, 0.1f)
        .SetLink(engine::Ref<engine::Object>(this));
    engine::Ref<engine::CanvasGroup> fading = group.ref();
    engine::Ref<LoadingStartManager> self = this;
    auto finish = [self, fading] {
        if (!self)
            return;
        self->GameLoaded = true;
        if (fading)
            engine::Destroy(&fading->gameObject());
    };
    // With no group to fade, the end state is reached immediately and the dots can stop.
    if (!fading) {
        finish();
        co_return;
    }
    engine::Tweens()
        .To([fading] { return fading ? fading->alpha : 0.0f; },
            [fading](float v) {
                if (fading)
                    fading->alpha = v;
            },
            0.0f, 0.2f)
        .SetLink(engine::Ref<engine::Object>(this))
        .OnComplete(finish);
}

void LoadingStartManager::ShowNarrator(const std::string& text) {
    if (engine::Text* t = Narratore.Get())
        t->SetText(text);
}

engine::Routine LoadingStartManager::TextNarrator() {
    // One pass cycles the four forms in 2 s; passes go on until the screen has faded, and the
    // text stops changing as soon as it has.
    static constexpr const char* kDots[] = {"", ".", "..", "..."};
    while (!GameLoaded) {
        for (const char* dots : kDots) {
            co_await engine::Wait(0.5);
            // The fade can finish during the half second, in the middle of a pass.
            if (GameLoaded)
                co_return;
            ShowNarrator(CurrentChecking + dots);
        }
        co_await engine::EndOfFrame();
    }
}

}  // namespace game
