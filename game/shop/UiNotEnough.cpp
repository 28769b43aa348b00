/*
 * Shows a short toast that slides and fades in, holds and fades out. Build creates the timeline
 * once, on the first Init, and each further Init rewinds and replays it with a new text, so a call
 * during a running toast starts it over.
 */
#include "game/shop/UiNotEnough.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UiNotEnough::OnDestroy() {
    // The timeline's completion callback captures this, so it must not outlive the component.
    animSequence.Kill();
}

void UiNotEnough::Build() {
    isStarted = true;
    engine::TweenManager& tweens = engine::Tweens();
    engine::Ref<engine::Image> bg = imgBg.Get();
    engine::Ref<engine::Text> text = txtDisplay.Get();
    engine::Ref<engine::RectTransform> bgRect =
        bg ? bg->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    const float startY = startHeight;

    // The getters and setters hold their own references and test them, so the timeline can run
    // without an image or text.
    auto bgY = [bgRect, startY] { return bgRect ? bgRect->anchoredPosition.y : startY; };
    auto setBgY = [bgRect](float y) {
        if (bgRect)
            bgRect->anchoredPosition.y = y;
    };
    auto bgAlpha = [bg] { return bg ? bg->color.a : 0.0f; };
    auto setBgAlpha = [bg](float a) {
        if (bg)
            bg->color.a = a;
    };
    auto textAlpha = [text] { return text ? text->color.a : 0.0f; };
    auto setTextAlpha = [text](float a) {
        if (text)
            text->color.a = a;
    };
    // The start state is part of the timeline, so a rewind always brings the toast back to it.
    setBgY(startY);
    setBgAlpha(0.0f);
    setTextAlpha(0.0f);

    animSequence = tweens.CreateSequence();
    animSequence.Append(tweens.To(bgY, setBgY, 0.0f, kSlideSeconds).SetEase(engine::Ease::OutQuad))
        .Join(tweens.To(bgAlpha, setBgAlpha, 1.0f, kSlideSeconds))
        .Join(tweens.To(textAlpha, setTextAlpha, 1.0f, kSlideSeconds))
        .AppendInterval(kHoldSeconds)
        .Append(tweens.To(bgAlpha, setBgAlpha, 0.0f, kBgFadeOutSeconds).SetEase(engine::Ease::Linear))
        .Join(tweens.To(textAlpha, setTextAlpha, 0.0f, kTextFadeOutSeconds).SetEase(engine::Ease::Linear));
    // Auto-kill is off so the finished timeline survives for the next Rewind and Restart.
    animSequence.SetAutoKill(false).SetUpdate(true).OnComplete([this] { Show(false); });
    animSequence.Pause();
}

void UiNotEnough::Init(const std::string& text) {
    Show(false);
    if (!isStarted)
        Build();
    // Rewound while still hidden, so the jump back to the start state is not seen.
    animSequence.Rewind();
    if (txtDisplay)
        txtDisplay->SetText(text);
    Show(true);
    animSequence.Restart();
}

}  // namespace game
