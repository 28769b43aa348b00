#pragma once
// The bunker scene's controller. When it starts the soldier is dressed and armed as at the start
// of a level; every frame of the TYCOON state it steps the soldier (the bunker has no level
// controller to do it). It keeps the list of floors.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

class FloorController;
class PlayerStateMachine;

// The bunker's interface root; it has no behaviour of its own.
class BunkerUIManager : public engine::Component {};

class BunkerManager : public SimpleSceneSingleton<BunkerManager> {
public:
    // The bunker scene's controller while it runs; null otherwise (see Singleton.h).
    using SimpleSceneSingleton<BunkerManager>::Instance;

    std::vector<engine::Ref<FloorController>> m_FloorsManager;
    engine::Ref<BunkerUIManager> m_BunkerUI;
    engine::Ref<PlayerStateMachine> playerStateMachine;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddFloor(FloorController* floor);
    void RemoveFloor(FloorController* floor);
};

}  // namespace game
