#pragma once
// The back key of a headless game, as a phone's back button works in the lobby: the screen in
// front steps back (closes, or backs out to the lobby). In a level or on a result screen it is
// left alone. The headless loop calls it after every frame; whoever presses the key (the bot, or
// a replay of it) does so through the engine's input.
namespace engine {
class Engine;
}  // namespace engine

namespace sim {

// Steps back from the top screen when the back key (Escape) went down in the frame just run.
void AnswerBackKey(engine::Engine& engine);

}  // namespace sim
