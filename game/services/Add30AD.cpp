/*
 * Sums the frame times and, once they pass kPeriod, sends one request and restarts from zero,
 * dropping any excess.
 */
#include "game/services/Add30AD.h"

#include "engine/core/Engine.h"
#include "game/services/OpenAD.h"

namespace game {

void Add30AD::Update() {
    addAD += engine::GameTime().deltaTime();
    if (addAD > kPeriod) {
        OpenAD::Instance().YSAD("Show30s");
        addAD = 0;
    }
}

}  // namespace game
