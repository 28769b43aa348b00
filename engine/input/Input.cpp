/*
 * Collects raw input as it arrives and turns it into a steady per-frame state. The Feed methods
 * only queue or overwrite pending values, passing each accepted event to Note as well; PollInput
 * then promotes them into what readers see, so the state does not change between polls. Buttons
 * and touches are queued in order, which keeps short presses and taps from vanishing, while the
 * pointer and stick keep just their latest value.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
InputEvent Event(InputEvent::Type type, glm::vec2 position, int id, bool down, float value = 0.0f) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.id = id;
    e.down = down;
    e.value = value;
    return e;
}
InputEvent TextEvent(const std::string& text) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = text;
    return e;
}
}  // namespace

void Input::SetScreenDpi(float dpi) {
    // Written as a negated test so that NaN is refused too.
    if (!(dpi > 0.0f)) {
        log::Warning("Input: ignoring screen density {}; it must be positive", dpi);
        return;
    }
    if (dpi != m_screenDpi)
        Note(Event(InputEvent::Type::ScreenDpi, glm::vec2(0.0f), 0, false, dpi));
    m_screenDpi = dpi;
}

void Input::SetScreenSize(glm::vec2 pixels) {
    if (!(pixels.x > 0.0f && pixels.y > 0.0f)) {
        log::Warning("Input: ignoring screen size {}x{}; both sides must be positive", pixels.x, pixels.y);
        return;
    }
    // The client sets the size every frame; a recording needs only the changes.
    if (!m_hasScreenSize || pixels != m_screenSize)
        Note(Event(InputEvent::Type::ScreenSize, pixels, 0, false));
    m_screenSize = pixels;
    // The flag makes the first size count as a change even if it equals the initial value.
    m_hasScreenSize = true;
}

void Input::FeedPointerPosition(glm::vec2 position) {
    Note(Event(InputEvent::Type::Pointer, position, 0, false));
    // Overwritten, not queued: several moves within a frame collapse into the last one.
    m_fedPointer = position;
}
void Input::FeedPrimaryButton(bool down) {
    Note(Event(InputEvent::Type::Primary, glm::vec2(0.0f), 0, down));
    // Queued so that a press and release within one frame are both seen by PromoteButton.
    m_fedPrimary.push_back(down);
}
void Input::FeedTouchDown(int fingerId, glm::vec2 position) {
    Note(Event(InputEvent::Type::TouchDown, position, fingerId, false));
    m_fedTouches.push_back({TouchEventType::Down, fingerId, position});
}
void Input::FeedTouchMove(int fingerId, glm::vec2 position) {
    Note(Event(InputEvent::Type::TouchMove, position, fingerId, false));
    m_fedTouches.push_back({TouchEventType::Move, fingerId, position});
}
void Input::FeedTouchUp(int fingerId, glm::vec2 position) {
    Note(Event(InputEvent::Type::TouchUp, position, fingerId, false));
    m_fedTouches.push_back({TouchEventType::Up, fingerId, position});
}
void Input::FeedTouchCancel(int fingerId) {
    Note(Event(InputEvent::Type::TouchCancel, glm::vec2(0.0f), fingerId, false));
    m_fedTouches.push_back({TouchEventType::Cancel, fingerId, {}});
}
void Input::FeedKey(Key key, bool down) {
    // Count marks the end of the enum and is not a key, so it has no state to index.
    if (key == Key::Count)
        return;
    Note(Event(InputEvent::Type::Key, glm::vec2(0.0f), static_cast<int>(key), down));
    m_keys[Index(key)].fed.push_back(down);
}
void Input::FeedText(const std::string& utf8) {
    Note(TextEvent(utf8));
    m_fedText += utf8;
}
void Input::FeedStick(glm::vec2 axes) {
    Note(Event(InputEvent::Type::Stick, axes, 0, false));
    m_fedStick = axes;
    // Counting feeds lets a reader tell a repeated identical stick value from no feed at all.
    ++m_fedStickFeeds;
}

// Sends an event through the same entry points as live input, so it gets the same checks and is
// passed to Note again.
void Input::Feed(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::ScreenSize:
            SetScreenSize(e.position);
            break;
        case InputEvent::Type::ScreenDpi:
            SetScreenDpi(e.value);
            break;
        case InputEvent::Type::Pointer:
            FeedPointerPosition(e.position);
            break;
        case InputEvent::Type::Primary:
            FeedPrimaryButton(e.down);
            break;
        case InputEvent::Type::TouchDown:
            FeedTouchDown(e.id, e.position);
            break;
        case InputEvent::Type::TouchMove:
            FeedTouchMove(e.id, e.position);
            break;
        case InputEvent::Type::TouchUp:
            FeedTouchUp(e.id, e.position);
            break;
        case InputEvent::Type::TouchCancel:
            FeedTouchCancel(e.id);
            break;
        case InputEvent::Type::Key:
            // The id is a plain integer, so its range is checked before the cast to a key.
            if (e.id >= 0 && e.id < static_cast<int>(Key::Count))
                FeedKey(static_cast<Key>(e.id), e.down);
            else
                log::Warning("Input: ignoring key {}; there is no such key", e.id);
            break;
        case InputEvent::Type::Text:
            FeedText(e.text);
            break;
        case InputEvent::Type::Stick:
            FeedStick(e.position);
            break;
    }
}

// The pointer refers into the touch list and must not be kept past the next poll, which may erase
// or move entries.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches) {
        if (t.fingerId == fingerId)
            return &t;
    }
    return nullptr;
}

namespace {
// Turns the button events fed since the last frame into down / held / up.
void PromoteButton(std::vector<bool>& fed, bool& down, bool& held, bool& up) {
    down = false;
    up = false;
    // Changes are judged against held, so a repeated press while held does nothing. From released,
    // a press then a release sets both down and up and leaves held false.
    for (bool pressed : fed) {
        if (pressed && !held)
            down = true;
        if (!pressed && held)
            up = true;
        held = pressed;
    }
    fed.clear();
}
}  // namespace

// Call once per frame before input is read: down, up and text last for one poll, and a second call
// would wipe them.
void Input::PollInput() {
    m_pointer = m_fedPointer;
    PromoteButton(m_fedPrimary, m_primaryDown, m_primaryHeld, m_primaryUp);
    for (KeyState& k : m_keys)
        PromoteButton(k.fed, k.down, k.held, k.up);
    m_text = std::move(m_fedText);
    // A moved-from string has unspecified contents, so it is cleared explicitly before more text
    // is appended.
    m_fedText.clear();
    m_stick = m_fedStick;
    m_stickFeeds = m_fedStickFeeds;
    PromoteTouches();
}

// Applies the queued touch events in order, then sets each touch's delta and phase. Ended and
// canceled touches stay listed for one frame, so readers can see the end before the next poll
// erases them.
void Input::PromoteTouches() {
    // Touches that ended last frame are gone now.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });

    // Per-touch notes for this poll, parallel to the touch list: entry i of one belongs to entry i
    // of the other. Both must grow together, and nothing may be erased from the touches once these
    // are built.
    struct Work {
        glm::vec2 start;
        bool began = false;
        bool touched = false;
    };
    std::vector<Work> work;
    work.reserve(m_touches.size());
    for (const Touch& t : m_touches)
        work.push_back({t.position});

    // Gives an index, not a pointer, since adding a touch may move the list; -1 means the finger
    // is not tracked.
    auto find = [&](int fingerId) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < m_touches.size(); ++i) {
            if (m_touches[i].fingerId == fingerId)
                return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    };

    // A touch that begins and ends between two frames still shows its Began frame; its end waits
    // for the next frame.
    std::vector<TouchEvent> deferred;
    for (const TouchEvent& e : m_fedTouches) {
        std::ptrdiff_t i = find(e.fingerId);
        switch (e.type) {
            case TouchEventType::Down:
                if (i >= 0) {
                    // A second down without an end restarts the touch in place, so a finger id is
                    // never listed twice.
                    m_touches[static_cast<std::size_t>(i)] = {e.fingerId, e.position, {}, TouchPhase::Began};
                    work[static_cast<std::size_t>(i)] = {e.position, true, true};
                } else {
                    m_touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                    work.push_back({e.position, true, true});
                }
                break;
            case TouchEventType::Move:
                // A move for a finger that is not down is dropped.
                if (i < 0)
                    break;
                m_touches[static_cast<std::size_t>(i)].position = e.position;
                work[static_cast<std::size_t>(i)].touched = true;
                break;
            case TouchEventType::Up:
            case TouchEventType::Cancel: {
                if (i < 0)
                    break;
                auto& w = work[static_cast<std::size_t>(i)];
                if (w.began) {
                    // For a down and up fed in the same frame, this poll shows Began, the next one
                    // Ended, and the one after that erases the touch.
                    deferred.push_back(e);
                    break;
                }
                Touch& t = m_touches[static_cast<std::size_t>(i)];
                if (e.type == TouchEventType::Up) {
                    // An up carries its final position; a cancel has none, so the last known
                    // position is kept there.
                    t.position = e.position;
                    t.phase = TouchPhase::Ended;
                } else {
                    t.phase = TouchPhase::Canceled;
                }
                w.touched = true;
                break;
            }
        }
    }
    // Held-back ends go to the front of the next poll's queue, ahead of whatever is fed in the
    // meantime.
    m_fedTouches = std::move(deferred);

    for (std::size_t i = 0; i < m_touches.size(); ++i) {
        Touch& t = m_touches[i];
        const Work& w = work[i];
        // Net movement over the frame: from x = 10 through 14 to 12 gives 2. A new touch reports
        // zero even if it has already moved.
        t.deltaPosition = w.began ? glm::vec2(0.0f) : t.position - w.start;
        if (w.began || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue;
        // Judged by net movement, so a finger that moved and came back to the same point is
        // Stationary.
        t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

// Null when no engine is current, so callers must check the result.
Input* Input::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<Input>() : nullptr;
}

}  // namespace engine
