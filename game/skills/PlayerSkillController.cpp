/*
 * Passes each cast event to the skill of its kind. The configured list is turned into a map once,
 * by Start or by the first cast, whichever comes first, and the subscription lasts from OnEnable
 * to OnDisable.
 */
#include "game/skills/PlayerSkillController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"

namespace game {

void PlayerSkillController::Start() {
    FillSkills();
}

void PlayerSkillController::FillSkills() {
    if (m_filled)
        return;
    // Set once and not reset, so later changes to m_ListSkills do not reach the map.
    m_filled = true;
    for (const auto& ref : m_ListSkills) {
        ActivatedSkill* skill = ref.Get();
        if (skill == nullptr)
            continue;
        const ActivatedSkillType kind = skill->SkillType();
        // List order decides: the earlier skill of a kind stays, as overwriting it would change
        // which one is cast.
        if (m_Skills.count(kind) != 0) {
            engine::log::Warning("'{}' lists a second {} skill ('{}'); the first one is kept",
                                 gameObject().Name(), ActivatedSkillTypeName(kind),
                                 skill->gameObject().Name());
            continue;
        }
        m_Skills[kind] = skill;
    }
}

void PlayerSkillController::OnEnable() {
    EventManager::AddListener(this, &PlayerSkillController::OnPlayerCastSkill);
}

void PlayerSkillController::OnDisable() {
    EventManager::RemoveListener(this, &PlayerSkillController::OnPlayerCastSkill);
}

void PlayerSkillController::OnPlayerCastSkill(PlayerCastSkillEvent& evt) {
    // A cast may come before this component's first frame.
    FillSkills();
    auto it = m_Skills.find(evt.skillType);
    if (it == m_Skills.end())
        return;
    // The skill may have been destroyed or switched off since the map was filled; the cast is then
    // dropped without a message.
    if (ActivatedSkill* skill = it->second.Get(); skill != nullptr && skill->isActiveAndEnabled())
        skill->CastSkill();
}

}  // namespace game
