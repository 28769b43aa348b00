#pragma once
// A hidden window drawing the game's frame (the world through OpenGL and the interface over it)
// at a given size, for measuring what a frame costs to draw. Needs a display (Xvfb will do).
#include <memory>
#include <string>

namespace engine {
class SceneManager;
}

namespace client {

class OffscreenFrame {
public:
    OffscreenFrame();
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // False with a reason when there is no display or no OpenGL 3.3.
    bool Open(int width, int height, std::string& error);
    // Draws one whole frame and waits until OpenGL has finished it.
    void Draw(const engine::SceneManager& scenes, float seconds);
    // Things the last world pass drew (meshes and billboards).
    int lastDrawCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace client
