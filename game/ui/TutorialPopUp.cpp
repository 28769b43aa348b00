/*
 * Stops game time while its object is enabled and sets the scale to 1 on disable; the next button
 * only plays a sound and deactivates the object.
 */
#include "game/ui/TutorialPopUp.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/sound/SoundManager.h"

namespace game {

void TutorialPopUp::OnEnable() {
    engine::GameTime().SetTimeScale(0);
    if (engine::Text* label = text.Get(); label && !textTutorial.empty())
        label->SetText(textTutorial);
    if (buttonNext)
        buttonNext->onClick.Add(this, &TutorialPopUp::OnClickNext);
}

void TutorialPopUp::OnDisable() {
    if (engine::Button* next = buttonNext.Get())
        next->onClick.RemoveAll(this);
    // Always restores 1, not the scale that was in force before the panel appeared.
    engine::GameTime().SetTimeScale(1);
}

void TutorialPopUp::OnClickNext() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySoundButton();
    gameObject().SetActive(false);
}

}  // namespace game
