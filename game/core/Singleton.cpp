/*
 * Makes the most recently enabled copy the instance and keeps its whole root object across scene
 * loads.
 */
#include "game/core/Singleton.h"

namespace game {

void DontDestroyOnLoader::OnEnable() {
    s_instance = this;
    engine::Scenes().DontDestroyOnLoad(&gameObject().transform().root()->gameObject());
}

}  // namespace game
