#pragma once
// PlayerSkillController: the soldier's skill set. It listens to the button row's cast
// announcements while active and has the skill of the announced kind cast; a kind the soldier has
// no skill for is ignored.
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "game/core/GameEvents.h"
#include "game/skills/ActivatedSkill.h"

namespace game {

struct PlayerSkillControllerConfig {
    // One skill per kind; a second skill of a kind already listed is ignored with a warning.
    std::vector<engine::SceneRef<ActivatedSkill>> m_ListSkills;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PlayerSkillControllerConfig, m_ListSkills)
};

class PlayerSkillController : public engine::Component, public PlayerSkillControllerConfig {
public:
    using Config = PlayerSkillControllerConfig;

    std::map<ActivatedSkillType, engine::Ref<ActivatedSkill>> m_Skills;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPlayerCastSkill(PlayerCastSkillEvent& evt);

private:
    void FillSkills();
    bool m_filled = false;
};

}  // namespace game
