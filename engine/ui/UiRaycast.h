#pragma once
// The pointer hit test over the interface. Canvases are searched from the top (highest sort
// order; for equal sort orders the one loaded later); inside a canvas the element drawn last
// wins (later siblings and children are drawn over earlier ones). Inactive objects, disabled
// graphics, graphics that are not raycast targets and everything under a canvas group that does
// not block raycasts are skipped.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class SceneManager;

// Active, enabled outermost canvases, in draw order (the last is on top).
std::vector<Canvas*> CanvasesInDrawOrder(const SceneManager& scenes);

// The top-most graphic under a point given in screen pixels, or null.
Graphic* RaycastInterface(const SceneManager& scenes, glm::vec2 screenPoint);

// Whether the mouse pointer of the current engine's Input is over an element.
bool IsPointerOverInterface();
// Whether the touch with this finger id is over an element (false when there is no such touch).
bool IsPointerOverInterface(int fingerId);
// Whether the first touch (touch 0) is over an element (false when nothing touches the screen).
bool IsFirstTouchOverInterface();

}  // namespace engine
