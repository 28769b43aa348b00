#pragma once

namespace game {

// Makes every game component known to the scene loader by its type name (idempotent).
void RegisterGameComponents();

}  // namespace game
