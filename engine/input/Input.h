#pragma once
// Touches, the primary pointer button, the pointer position, a few keys and typed text, as the
// game reads them. A front end (the desktop client, the headless runner or a test) feeds raw
// events with the Feed* calls between frames; the frame's PollInput promotes them into this
// frame's state, so everything the game reads is stable for the whole frame.
//
// Positions are screen pixels with the origin at the bottom-left corner and y up (the client
// flips window coordinates when it feeds them). The interface canvas converts them to canvas units.
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels
    glm::vec2 deltaPosition{0.0f};  // since the previous frame; zero in the Began frame
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game and the client's keyboard shortcuts use.
enum class Key { Escape, Return, Backspace, Space, W, A, S, D, Up, Down, Left, Right, Count };

// One event as a front end fed it, for a recording to keep and a replay to feed again (Feed).
struct InputEvent {
    enum class Type {
        ScreenSize,   // position: the size in pixels
        ScreenDpi,    // value
        Pointer,      // position
        Primary,      // down
        TouchDown,    // id: finger, position
        TouchMove,    // id, position
        TouchUp,      // id, position
        TouchCancel,  // id
        Key,          // id: the Key, down
        Text,         // text
        Stick,        // position: the axes
    };
    Type type = Type::Pointer;
    glm::vec2 position{0.0f};
    float value = 0.0f;
    int id = 0;
    bool down = false;
    std::string text;
    bool operator==(const InputEvent&) const = default;
};

class Input final : public Subsystem {
public:
    // ----- feeding, by the front end before a frame -----
    // Size of the drawable area in pixels; the canvases scale their reference resolution to it.
    void SetScreenSize(glm::vec2 pixels);
    // Pixels per inch of the screen; 160 (one pixel per density-independent pixel) until fed.
    void SetScreenDpi(float dpi);
    void FeedPointerPosition(glm::vec2 position);
    void FeedPrimaryButton(bool down);
    void FeedTouchDown(int fingerId, glm::vec2 position);
    void FeedTouchMove(int fingerId, glm::vec2 position);
    void FeedTouchUp(int fingerId, glm::vec2 position);
    void FeedTouchCancel(int fingerId);
    void FeedKey(Key key, bool down);
    // UTF-8 text typed since the last frame ("\n" submits, "\b" deletes one character).
    void FeedText(const std::string& utf8);
    // The axes of a stick that is not on the screen (keys, a gamepad, the headless bot), -1..1
    // each; they hold until fed again. On-screen joysticks read them while no finger holds them.
    void FeedStick(glm::vec2 axes);
    // Any of the above, as recorded.
    void Feed(const InputEvent& event);
    // Called with every event fed from now on (a recording); empty stops it.
    void SetRecorder(std::function<void(const InputEvent&)> recorder) { m_recorder = std::move(recorder); }

    // ----- reading, during a frame -----
    glm::vec2 screenSize() const { return m_screenSize; }
    bool hasScreenSize() const { return m_hasScreenSize; }
    float screenDpi() const { return m_screenDpi; }
    glm::vec2 pointerPosition() const { return m_pointer; }
    // Pressed this frame / down now / released this frame. A press and release between two frames
    // reports both down and up in the same frame.
    bool primaryDown() const { return m_primaryDown; }
    bool primaryHeld() const { return m_primaryHeld; }
    bool primaryUp() const { return m_primaryUp; }

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return m_touches; }
    // The touch with this finger id, or null.
    const Touch* FindTouch(int fingerId) const;

    bool GetKeyDown(Key key) const { return m_keys[Index(key)].down; }
    bool GetKey(Key key) const { return m_keys[Index(key)].held; }
    bool GetKeyUp(Key key) const { return m_keys[Index(key)].up; }
    const std::string& textThisFrame() const { return m_text; }
    // The off-screen stick as of this frame, and how many times it has been fed up to this frame
    // (0: never), so that a joystick reset can ignore a value fed before it.
    glm::vec2 stick() const { return m_stick; }
    std::uint64_t stickFeeds() const { return m_stickFeeds; }

    // The frame's promotion of fed events (the engine calls it first in every frame).
    void PollInput() override;

    // The input of the current engine, or null when it has none.
    static Input* Current();

private:
    enum class TouchEventType { Down, Move, Up, Cancel };
    struct TouchEvent {
        TouchEventType type;
        int fingerId;
        glm::vec2 position;
    };
    struct KeyState {
        bool down = false;
        bool held = false;
        bool up = false;
        std::vector<bool> fed;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    void PromoteTouches();
    void Note(const InputEvent& event) {
        if (m_recorder)
            m_recorder(event);
    }

    glm::vec2 m_screenSize{1080.0f, 1920.0f};
    bool m_hasScreenSize = false;
    float m_screenDpi = 160.0f;

    glm::vec2 m_fedPointer{0.0f};
    std::vector<bool> m_fedPrimary;
    std::vector<TouchEvent> m_fedTouches;
    std::string m_fedText;
    glm::vec2 m_fedStick{0.0f};
    std::uint64_t m_fedStickFeeds = 0;
    std::function<void(const InputEvent&)> m_recorder;

    glm::vec2 m_pointer{0.0f};
    bool m_primaryDown = false;
    bool m_primaryHeld = false;
    bool m_primaryUp = false;
    std::vector<Touch> m_touches;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::string m_text;
    glm::vec2 m_stick{0.0f};
    std::uint64_t m_stickFeeds = 0;
};

}  // namespace engine
