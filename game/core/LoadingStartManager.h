#pragma once
// The start-up scene's only job: load the main scene in place of itself and cover the wait with a
// filling bar and an animated "Loading..." text. The bar runs to 90 % over `timeLoading` seconds
// (out-quint) and then waits for the main scene before it fills and the screen fades out.
#include <memory>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace game {

struct LoadingStartManagerConfig {
    // The loading screen's fading group; its object is destroyed when loading ends.
    engine::SceneRef<engine::CanvasGroup> group;
    // The bar: its fill amount (0..1).
    engine::SceneRef<engine::Image> imgLoading;
    // Seconds the bar takes to reach 90 %.
    float timeLoading = 5.0f;
    engine::SceneRef<engine::Text> Narratore;
    engine::SceneRef<engine::Text> Version;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LoadingStartManagerConfig, group, imgLoading, timeLoading,
                                                Narratore, Version)
};

class LoadingStartManager : public SimpleSceneSingleton<LoadingStartManager>,
                            public LoadingStartManagerConfig {
public:
    using Config = LoadingStartManagerConfig;
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<LoadingStartManager>::Instance;

    // ----- run-time state -----
    std::shared_ptr<engine::AsyncOperation> loadSceneAsync;
    std::string CurrentChecking = "Loading";
    // Set once the loading screen has faded out.
    bool GameLoaded = false;

    void OnEnable() override;
    void Start() override;

    void Init();
    void LoadMasterLevel();
    void RunLoadingBar();

private:
    engine::Routine TextNarrator();
    engine::Routine Fade();
    void ShowNarrator(const std::string& text);
};

}  // namespace game
