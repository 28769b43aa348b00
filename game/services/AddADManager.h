#pragma once
// The first scene's advertising set-up: makes sure one persistent "ADManager" object exists and
// sends the "HomePage" request. The home button stays hidden while this component is active.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

struct AddADManagerConfig {
    engine::SceneRef<engine::GameObject> HomeButten;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AddADManagerConfig, HomeButten)
};

class AddADManager final : public engine::Component, public AddADManagerConfig {
public:
    using Config = AddADManagerConfig;
    static constexpr const char* kManagerName = "ADManager";

    // The persistent advertising object (empty when its asset is missing).
    engine::Ref<engine::GameObject> aDManager;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowHome(bool shown);
};

}  // namespace game
