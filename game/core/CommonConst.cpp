/*
 * Hands out one shared table, so switching isChinesization affects every caller.
 */
#include "game/core/CommonConst.h"

namespace game {

CommonConst& CommonConst::Instance() {
    static CommonConst table;
    return table;
}

}  // namespace game
