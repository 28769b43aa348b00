#pragma once
// What a front end draws of the interface, in order (back to front): every enabled graphic on an
// active object of every active canvas, canvases by sort order, each tree depth first. Rectangles
// are in the canvas's units; ScaleFactor() of the canvas turns them into screen pixels.
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class SceneManager;

struct UiDrawItem {
    Graphic* graphic = nullptr;  // valid for the current frame only
    const Canvas* canvas = nullptr;
    Rect rect;           // canvas units, origin bottom-left
    float alpha = 1.0f;  // the colour's alpha times every canvas group's alpha above it
};

std::vector<UiDrawItem> CollectDrawList(const SceneManager& scenes);

}  // namespace engine
