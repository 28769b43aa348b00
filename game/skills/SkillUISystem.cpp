/*
 * Turns button presses into skill casts and runs the cool-down of each button. A press enters
 * CheckCastSkill, which casts at once or asks for a video whose reward returns through
 * CastSkillReward. Both paths meet in CastSkill, which sets onTimeCountDown, starts the
 * DeactiveSkill routine and broadcasts the event. That flag is the gate: while it is set, further
 * casts of the kind are dropped, and either the routine's callback or ShowReady clears it.
 */
#include "game/skills/SkillUISystem.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"

namespace game {

void SkillUISystem::Start() {
    FillSkills();
}

// Runs its body once. Start, CheckCastSkill and Find all call it, so a press that comes before
// Start still finds the map and level index filled.
void SkillUISystem::FillSkills() {
    if (m_started)
        return;
    m_started = true;
    auto& scenes = engine::Scenes();
    // The level scene sits at load position 1, beside the main scene; a scene played alone (tests,
    // tools) counts as the level.
    if (scenes.sceneCount() > 1)
        currentSceneIndex = scenes.GetSceneAt(1)->buildIndex();
    else if (const engine::Scene* own = gameObject().scene())
        currentSceneIndex = own->buildIndex();
    for (std::size_t i = 0; i < buttonSkills.size(); ++i) {
        const ActivatedSkillType kind = buttonSkills[i].skillType;
        if (m_Skills.count(kind) != 0) {
            engine::log::Warning("'{}' has a second {} button; the first one is used", gameObject().Name(),
                                 ActivatedSkillTypeName(kind));
            continue;
        }
        // The value is a position in buttonSkills, so the list must not be reordered or shortened
        // after this.
        m_Skills[kind] = i;
    }
}

void SkillUISystem::OnEnable() {
    for (std::size_t i = 0; i < buttonSkills.size(); ++i) {
        engine::Button* button = buttonSkills[i].m_Button.Get();
        if (button == nullptr)
            continue;
        const ActivatedSkillType kind = buttonSkills[i].skillType;
        // The handler passes the kind, not the row: a press on a duplicate button starts the
        // cool-down of the first button of that kind.
        button->onClick.Add(engine::ListenerKey::Of(this, static_cast<int>(i)),
                            [this, kind] { CheckCastSkill(kind); });
    }
    RewardedVideoGate::Current().Bind(kVideoPlacement, this, [this] { CastSkillReward(); });
}

void SkillUISystem::OnDisable() {
    for (auto& b : buttonSkills) {
        if (engine::Button* button = b.m_Button.Get())
            button->onClick.RemoveAll(this);
        // Hiding the row ends the countdown routines: the buttons come back ready.
        if (b.onTimeCountDown)
            ShowReady(b);
    }
    RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
}

void SkillUISystem::CheckCastSkill(ActivatedSkillType kind) {
    FillSkills();
    // Stored before the branch because the video's reward carries no kind; CastSkillReward reads
    // it from here.
    skillType = kind;
    if (IsFree()) {
        CastSkill(kind);
        return;
    }
    OpenAD::Instance().ADVideo(kVideoPlacement, [this] { CastSkillReward(); });
}

void SkillUISystem::CastSkillReward() {
    CastSkill(skillType);
}

ButtonSkillController* SkillUISystem::Find(ActivatedSkillType kind) {
    FillSkills();
    auto it = m_Skills.find(kind);
    return it == m_Skills.end() ? nullptr : &buttonSkills[it->second];
}

const ButtonSkillController* SkillUISystem::ButtonOf(ActivatedSkillType kind) const {
    auto it = m_Skills.find(kind);
    return it == m_Skills.end() ? nullptr : &buttonSkills[it->second];
}

bool SkillUISystem::IsReady(ActivatedSkillType kind) const {
    const ButtonSkillController* b = ButtonOf(kind);
    if (b == nullptr || b->onTimeCountDown)
        return false;
    const engine::Button* button = b->m_Button.Get();
    return button != nullptr && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

void SkillUISystem::CastSkill(ActivatedSkillType kind) {
    ButtonSkillController* b = Find(kind);
    if (b == nullptr || b->onTimeCountDown)
        return;
    Events::PlayerCastSkillEvent.skillType = kind;
    // Set before the broadcast, so a listener that asks for the same kind again is refused.
    b->onTimeCountDown = true;
    const std::size_t index = m_Skills[kind];
    // The callback finds the entry again by index instead of keeping a pointer into the vector
    // across the wait.
    StartRoutine(DeactiveSkill(b->m_Button.ref(), b->m_Text.ref(), b->timeCoolDown,
                               [this, index] { buttonSkills[index].onTimeCountDown = false; }));
    EventManager::Broadcast(Events::PlayerCastSkillEvent);
}

engine::Routine SkillUISystem::DeactiveSkill(engine::Ref<engine::Button> button,
                                             engine::Ref<engine::Text> text, float duration,
                                             std::function<void()> OnComplete) {
    if (button)
        button->SetInteractable(false);
    if (text) {
        text->gameObject().SetActive(true);
        text->SetText(FormatSeconds(duration));
    }
    // Whole one-second steps, so a fraction rounds the wait up: 2.5 shows 2.5, 1.5 and 0.5, and
    // the button returns after three waits. A duration of 0 skips the loop.
    while (duration > 0) {
        co_await engine::Wait(1.0);
        duration -= 1;
        if (duration > 0 && text)
            text->SetText(FormatSeconds(duration));
    }
    if (text)
        text->gameObject().SetActive(false);
    if (button)
        button->SetInteractable(true);
    if (OnComplete)
        OnComplete();
}

// Repeats the closing steps of DeactiveSkill, since a routine ended early never reaches its
// callback and the flag would stay set.
void SkillUISystem::ShowReady(ButtonSkillController& b) {
    if (engine::Text* text = b.m_Text.Get())
        text->gameObject().SetActive(false);
    if (engine::Button* button = b.m_Button.Get())
        button->SetInteractable(true);
    b.onTimeCountDown = false;
}

std::string SkillUISystem::FormatSeconds(float seconds) {
    return fmt::format("{}", seconds);
}

}  // namespace game
