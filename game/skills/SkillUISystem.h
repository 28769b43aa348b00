#pragma once
// SkillUISystem: the row of skill buttons in the level interface. A press casts that button's
// skill at once in the first levels and through a rewarded video ("WatchCastSkill") after them;
// a cast announces PlayerCastSkillEvent (the soldier's skill set casts it) and puts the button on
// its cool-down, which counts down on the button once a second. A press on a cooling button, and a
// video reward for a kind whose button is cooling, cast nothing.
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/skills/ActivatedSkill.h"

namespace game {

// One button of the row.
struct ButtonSkillController {
    ActivatedSkillType skillType = ActivatedSkillType::Rocket;
    engine::SceneRef<engine::Button> m_Button;
    engine::SceneRef<engine::Text> m_Text;  // the countdown; its object is hidden while ready
    float timeCoolDown = 10;                // seconds
    bool onTimeCountDown = false;           // run-time: cooling down
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ButtonSkillController, skillType, m_Button, m_Text,
                                                timeCoolDown)
};

struct SkillUISystemConfig {
    std::vector<ButtonSkillController> buttonSkills;
    // Casting is free while the level's build index is below this (level L sits at L + 1: with 4,
    // levels 1 and 2).
    float targetSceneIndex = 4;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SkillUISystemConfig, buttonSkills, targetSceneIndex)
};

class SkillUISystem : public engine::Component, public SkillUISystemConfig {
public:
    using Config = SkillUISystemConfig;
    static constexpr const char* kVideoPlacement = "WatchCastSkill";

    // Index into buttonSkills by kind; the first button of a kind wins.
    std::map<ActivatedSkillType, std::size_t> m_Skills;
    // Build index of the level scene loaded beside the main scene.
    int currentSceneIndex = -1;
    // The kind the last video was asked for.
    ActivatedSkillType skillType = ActivatedSkillType::Rocket;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The button handler.
    void CheckCastSkill(ActivatedSkillType kind);
    // Casts `kind` and starts its button's cool-down (nothing when it has no button or is cooling).
    void CastSkill(ActivatedSkillType kind);
    // The reward of the video: casts the kind waiting for it.
    void CastSkillReward();
    void WatchCastSkill() {}

    bool IsFree() const { return targetSceneIndex > static_cast<float>(currentSceneIndex); }
    // The button of `kind`, or null.
    const ButtonSkillController* ButtonOf(ActivatedSkillType kind) const;
    // Ready: present, not cooling down, pressable and shown.
    bool IsReady(ActivatedSkillType kind) const;

    // The countdown on `text` and `button`'s cool-down: not pressable for `duration` seconds.
    engine::Routine DeactiveSkill(engine::Ref<engine::Button> button, engine::Ref<engine::Text> text,
                                  float duration, std::function<void()> OnComplete);
    // How the countdown writes a number of seconds ("10", "7.5").
    static std::string FormatSeconds(float seconds);

private:
    void FillSkills();
    ButtonSkillController* Find(ActivatedSkillType kind);
    static void ShowReady(ButtonSkillController& button);
    bool m_started = false;
};

}  // namespace game
