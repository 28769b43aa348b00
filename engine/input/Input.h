#pragma once
// Touches, the primary pointer button, the pointer position, a few keys and typed text, as the
// game reads them. A front end (the desktop client, the headless runner or a test) feeds raw
// events with the Feed* calls between frames; the frame's PollInput promotes them into this
// frame's state, so everything the game reads is stable for the whole frame.
//
// Positions are screen pixels with the origin at the bottom-left corner and y up (the client
// flips window coordinates when it feeds them). The interface canvas converts them to canvas units.
#include <array>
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

    glm::vec2 m_screenSize{1080.0f, 1920.0f};
    bool m_hasScreenSize = false;
    float m_screenDpi = 160.0f;

    glm::vec2 m_fedPointer{0.0f};
    std::vector<bool> m_fedPrimary;
    std::vector<TouchEvent> m_fedTouches;
    std::string m_fedText;

    glm::vec2 m_pointer{0.0f};
    bool m_primaryDown = false;
    bool m_primaryHeld = false;
    bool m_primaryUp = false;
    std::vector<Touch> m_touches;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::string m_text;
};

}  // namespace engine
