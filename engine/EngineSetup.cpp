/*
 * Assembles a ready engine: component types are registered once per process, then a new Engine is
 * seeded and given its subsystems in a fixed order. The asset database is added early because
 * later steps ask it for the optional data files that configure physics, platform and texts. The
 * caller owns the result, while the two accessors at the end reach the store and the assets
 * through whichever engine is current.
 */
#include "engine/EngineSetup.h"

#include <mutex>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/Renderer.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRegistration.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformRegistration.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTable.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRegistration.h"

namespace engine {

void RegisterEngineComponents() {
    static std::once_flag once;
    // Later engines in the same process skip this. If a registration throws, the flag stays unset
    // and the next call runs the whole list again.
    std::call_once(once, [] {
        RegisterPhysicsComponents();
        RegisterNavComponents();
        RegisterAnimComponents();
        RegisterUiComponents();
        RegisterInputComponents();
        RegisterAudioComponents();
        RegisterPlatformComponents();
        // What a renderer or an input host looks up every frame.
        ComponentIndex::Add<Renderer>();
        ComponentIndex::Add<BoxCollider>();
        ComponentIndex::Add<ParticleEffect>();
        ComponentIndex::Add<LineRenderer>();
        ComponentIndex::Add<Canvas>();
        ComponentIndex::Add<Image>();
        ComponentIndex::Add<Text>();
        ComponentIndex::Add<VirtualJoystick>();
    });
}

std::unique_ptr<Engine> CreateEngine(const EngineOptions& options) {
    RegisterEngineComponents();
    auto eng = std::make_unique<Engine>();
    eng->random().Seed(options.seed);
    // An empty folder must not reach the join below: it would give a bare file name, relative to
    // the working directory.
    if (options.dataDir.empty()) {
        eng->AddSubsystem<StoreSubsystem>();
    } else {
        eng->AddSubsystem<StoreSubsystem>(options.dataDir / kStoreFileName);
    }
    auto& assets = eng->AddSubsystem<AssetDatabase>(options.assetsDir);
    assets.InstallInto(eng->scenes(), options.buildList);
    // Input first: its PollInput promotes what the front end fed before anything reads it.
    eng->AddSubsystem<Input>();
    eng->AddSubsystem<UiEventSystem>(*eng);
    auto& physics = eng->AddSubsystem<PhysicsWorld>();
    // A missing file is not an error: physics then keeps the settings it was constructed with. The
    // app info and text files are optional in the same way.
    if (assets.Exists("data/layers.json"))
        LoadLayerSettingsFile(assets.Resolve("data/layers.json"), physics);
    eng->AddSubsystem<NavMesh>();
    eng->AddSubsystem<TweenSubsystem>();
    eng->AddSubsystem<AudioSystem>();
    auto& platform = eng->AddSubsystem<Platform>();
    if (assets.Exists("data/app.json"))
        platform.LoadAppInfo(assets.Resolve("data/app.json"));
    eng->AddSubsystem<HttpClient>();
    auto& texts = eng->AddSubsystem<TextTable>();
    if (assets.Exists("ui/texts.json"))
        texts.LoadFile(assets.Resolve("ui/texts.json"));
    return eng;
}

// The lookup result is dereferenced unchecked, so the current engine must already hold a
// StoreSubsystem, as one from CreateEngine does. The same goes for Assets and its database.
PreferenceStore& Prefs() {
    return Engine::Current().GetSubsystem<StoreSubsystem>()->store;
}
AssetDatabase& Assets() {
    return *Engine::Current().GetSubsystem<AssetDatabase>();
}

}  // namespace engine
