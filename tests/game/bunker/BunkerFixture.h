/*
 * Base for the bunker tests: it boots the game, gets into the bunker and steps time in fixed
 * frames. EnterBunker has to come first, as it sets the soldier that PutSoldierAt moves.
 */
#pragma once
// The real game entered into the bunker from the lobby, as a player does, with helpers that put
// the soldier on a spot of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/bunker/TycoonManager.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameManager.h"
#include "support/GameFixture.h"

namespace bunker_test {

using testing_support::kFrameStep;
using testing_support::RunUntil;

class BunkerFixture : public testing_support::GameFixture {
protected:
    game::GameState State() const {
        return game::GameManager::Instance()->GameStateController()->CurrentGameState;
    }

    // The true makes the search include switched-off objects, so closed panels and hidden storeys
    // are found too. If several objects share the name, the first one met is returned.
    engine::GameObject* Find(const std::string& name) const {
        for (engine::Transform* t : eng->scenes().FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject().Name() == name)
                return &t->gameObject();
        return nullptr;
    }
    // Null means either that no object has the name or that it lacks the component.
    template <class T>
    T* FindOn(const std::string& name) const {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Emits the event directly without looking at whether the button is active or interactable, so
    // a button on a hidden panel can be clicked as well. A missing button ends only this helper,
    // and the calling test runs on.
    void Click(const std::string& buttonObject) {
        auto* button = FindOn<engine::Button>(buttonObject);
        ASSERT_NE(button, nullptr) << buttonObject;
        button->onClick.Emit();
    }

    // Lobby -> the lobby's bunker button -> the bunker registered.
    void EnterBunker() {
        ASSERT_TRUE(BootToLobby());
        Click("BtnBunker");
        // All three must hold in the same frame: the manager exists, the game state has changed
        // and loading is over.
        ASSERT_TRUE(RunUntil(*eng, 60 * 10, [&] {
            return game::TycoonManager::instance() != nullptr && State() == game::GameState::TYCOON &&
                   !game::GameManager::Instance()->IsLevelLoading;
        })) << "the bunker never registered";
        soldier = game::PlayerStateMachine::Instance();
        ASSERT_NE(soldier, nullptr);
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng->Frame(kFrameStep);
    }
    // The two frames let the game react to the new position before the caller checks anything.
    void PutSoldierAt(const glm::vec3& feet) {
        soldier->transform().SetPosition(feet);
        Frames(2);
    }
    // The named object must exist.
    glm::vec3 Position(const std::string& name) const { return Find(name)->transform().position(); }

    game::PlayerStateMachine* soldier = nullptr;
};

}  // namespace bunker_test
