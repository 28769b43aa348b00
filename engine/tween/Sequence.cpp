/*
 * Builds a sequence's timeline by passing each tween or callback, with its start time, to the
 * manager that owns the nodes. Appending uses the node's current duration as the start time, so
 * the order of calls shapes the timeline. On a handle whose sequence is gone, each building call
 * does nothing and still returns the handle for chaining.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine {

namespace {
// Seconds on a timeline: NaN and negatives count as 0.
double Seconds(float value) {
    return std::isnan(value) ? 0.0 : std::max(0.0f, value);
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (detail::TweenNode* node = Resolve())
        m_manager->AddToSequence(*node, tween, node->duration, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (detail::TweenNode* node = Resolve())
        m_manager->AddToSequence(*node, tween, 0.0, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (detail::TweenNode* node = Resolve())
        m_manager->AddToSequence(*node, tween, Seconds(atSeconds), false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    detail::TweenNode* node = Resolve();
    // This is the one building call that changes the node directly, so it must ask CanEdit itself.
    if (node != nullptr && m_manager->CanEdit(*node))
        node->duration += Seconds(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (detail::TweenNode* node = Resolve())
        m_manager->AddCallbackToSequence(*node, std::move(callback), node->duration);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (detail::TweenNode* node = Resolve()) {
        m_manager->AddCallbackToSequence(*node, std::move(callback), Seconds(atSeconds));
    }
    return *this;
}

Sequence::operator Tween() const {
    // Copies only the manager and id, so both handles name the same timeline.
    return Tween(m_manager, m_id);
}

}  // namespace engine
