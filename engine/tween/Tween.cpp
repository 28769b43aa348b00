/*
 * Implements the handles through which game code sets up and controls tweens. A handle holds just
 * a manager pointer and an id; each call looks the node up again through Resolve, and does nothing
 * or returns a neutral value when the node is gone. Simple settings are written straight into the
 * node, while Restart, Rewind, Complete and Kill go on to the manager. Calls that would upset a
 * parent sequence's timing first ask RefuseNested, and settings tied to the start are refused once
 * it is too late.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine {

template <class Self>
detail::TweenNode* BasicTween<Self>::Resolve() const {
    // A default-made handle has no manager, so it is answered here without a lookup.
    return m_manager != nullptr ? m_manager->Find(m_id) : nullptr;
}

// ---- Configuration ----

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
    if (detail::TweenNode* node = Resolve())
        node->ease = ease;
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
    detail::TweenNode* node = Resolve();
    if (node == nullptr || m_manager->RefuseNested(*node, "SetDelay"))
        return AsSelf();
    // Node time includes the delay, so changing the delay midway would shift the progress already
    // made.
    if (node->started) {
        log::Warning("Tween: SetDelay after the tween started is ignored; set it when making the tween");
        return AsSelf();
    }
    node->delay = std::isnan(seconds) ? 0.0 : std::max(0.0f, seconds);
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int loops, LoopType type) {
    detail::TweenNode* node = Resolve();
    if (node == nullptr || m_manager->RefuseNested(*node, "SetLoops"))
        return AsSelf();
    // Any negative count means forever: -3 becomes -1, 0 becomes 1 and 4 stays 4.
    node->loops = loops < 0 ? -1 : std::max(1, loops);
    node->loopLimit = node->loops;
    node->loopType = type;
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool unscaled) {
    if (detail::TweenNode* node = Resolve())
        node->unscaled = unscaled;
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::SetAutoKill(bool autoKill) {
    if (detail::TweenNode* node = Resolve())
        node->autoKill = autoKill;
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::SetLink(Ref<Object> target) {
    if (detail::TweenNode* node = Resolve()) {
        node->link = target;
        // Stored beside the reference so that a tween without a link can be told from one whose
        // object has died. Passing an unset target removes an earlier link.
        node->linked = target.IsSet();
    }
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::SetId(int id) {
    if (detail::TweenNode* node = Resolve())
        node->intId = id;
    return AsSelf();
}

// The text id has its own field, so setting it leaves the int id in place.
template <class Self>
Self& BasicTween<Self>::SetId(std::string id) {
    if (detail::TweenNode* node = Resolve())
        node->textId = std::move(id);
    return AsSelf();
}

// As with the other callback setters, there is one slot per event: a second call replaces the
// first callback, and an empty function clears it.
template <class Self>
Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
    if (detail::TweenNode* node = Resolve())
        node->onStart = std::move(callback);
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
    if (detail::TweenNode* node = Resolve())
        node->onUpdate = std::move(callback);
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::OnStepComplete(std::function<void()> callback) {
    if (detail::TweenNode* node = Resolve())
        node->onStepComplete = std::move(callback);
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
    if (detail::TweenNode* node = Resolve())
        node->onComplete = std::move(callback);
    return AsSelf();
}

// ---- Run-time state ----

template <class Self>
bool BasicTween<Self>::IsActive() const {
    return Resolve() != nullptr;
}

// A nested tween's own playing flag is not consulted. Its own completion is checked first, then
// the parent links are followed to the outermost sequence, whose state decides. A finished tween
// inside a running sequence therefore reports false.
template <class Self>
bool BasicTween<Self>::IsPlaying() const {
    const detail::TweenNode* node = Resolve();
    if (node == nullptr || node->complete)
        return false;
    const detail::TweenNode* root = node;
    while (root->parent != nullptr)
        root = root->parent;
    return root->playing && !root->complete;
}

template <class Self>
bool BasicTween<Self>::IsComplete() const {
    const detail::TweenNode* node = Resolve();
    return node != nullptr && node->complete;
}

template <class Self>
float BasicTween<Self>::Elapsed() const {
    const detail::TweenNode* node = Resolve();
    // Time counts from the start of the delay: with a delay of 0.5, a time of 0.3 reads as 0 and a
    // time of 2 as 1.5.
    return node != nullptr ? static_cast<float>(std::max(0.0, node->time - node->delay)) : 0.0f;
}

template <class Self>
float BasicTween<Self>::Duration() const {
    const detail::TweenNode* node = Resolve();
    return node != nullptr ? static_cast<float>(node->duration) : 0.0f;
}

template <class Self>
int BasicTween<Self>::CompletedLoops() const {
    const detail::TweenNode* node = Resolve();
    return node != nullptr ? node->completedLoops : 0;
}

// ---- Operations ----

template <class Self>
Self& BasicTween<Self>::Play() {
    detail::TweenNode* node = Resolve();
    // A complete node is left stopped, since it has nothing more to play until it is restarted.
    if (node != nullptr && !m_manager->RefuseNested(*node, "Play") && !node->complete)
        node->playing = true;
    return AsSelf();
}

template <class Self>
Self& BasicTween<Self>::Pause() {
    detail::TweenNode* node = Resolve();
    // Only the flag changes; time and loop count stay, so Play carries on from the same point.
    if (node != nullptr && !m_manager->RefuseNested(*node, "Pause"))
        node->playing = false;
    return AsSelf();
}

template <class Self>
void BasicTween<Self>::Restart() {
    detail::TweenNode* node = Resolve();
    if (node != nullptr && !m_manager->RefuseNested(*node, "Restart"))
        m_manager->Restart(*node, true);
}

template <class Self>
void BasicTween<Self>::Rewind() {
    detail::TweenNode* node = Resolve();
    if (node != nullptr && !m_manager->RefuseNested(*node, "Rewind"))
        m_manager->Restart(*node, false);
}

template <class Self>
void BasicTween<Self>::Complete() {
    detail::TweenNode* node = Resolve();
    if (node != nullptr && !m_manager->RefuseNested(*node, "Complete"))
        m_manager->Complete(*node);
}

// Killing through a handle that is already stale is harmless, as Resolve then gives null.
template <class Self>
void BasicTween<Self>::Kill(bool complete) {
    detail::TweenNode* node = Resolve();
    if (node != nullptr && !m_manager->RefuseNested(*node, "Kill"))
        m_manager->Kill(*node, complete);
}

// The template bodies live only in this source file and the headers declare these instances
// extern, so a further handle type needs its own line here or it will not link.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

// ---- Value tweens only ----

Tween& Tween::SetRelative(bool relative) {
    detail::TweenNode* node = Resolve();
    if (node == nullptr)
        return *this;
    // Only value tweens have a track, so a null one marks a sequence seen through the common
    // handle.
    if (!node->track) {
        log::Warning("Tween: SetRelative works on value tweens only; ignored on a sequence");
    } else if (node->captured) {
        // Once the start has been read, the flag would come too late to be taken into account.
        log::Warning(
            "Tween: SetRelative after the start value was read is ignored; set it when making the tween");
    } else {
        node->relative = relative;
    }
    return *this;
}

Tween& Tween::From(bool relative) {
    detail::TweenNode* node = Resolve();
    if (node == nullptr)
        return *this;
    if (!node->track) {
        log::Warning("Tween: From works on value tweens only; ignored on a sequence");
    } else if (node->captured) {
        log::Warning("Tween: From after the start value was read is ignored; call it when making the tween");
    } else {
        // Set before the getter and setter run, so that a second From or a later SetRelative is
        // refused, even when called from inside them. It also stays set if they fail.
        node->captured = true;
        // The swap happens during this call, not at the tween's first step, so the target shows
        // the given value even while a delay is running.
        detail::CallUser("getter or setter", [node, relative] { node->track->MakeFrom(relative); });
    }
    return *this;
}

}  // namespace engine
