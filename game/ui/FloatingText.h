#pragma once
// What the floating texts (damage numbers, the money and cannot-afford texts) share.
namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The text a floating text shows: on its own object, else on its first child (the templates put
// the label under a holder that is moved and scaled).
engine::Text* ShownText(engine::GameObject& object);

}  // namespace game
