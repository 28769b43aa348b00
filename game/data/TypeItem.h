#pragma once

namespace game {

// The currency a change notification is about.
enum class TypeItem { Coin = 0, Key = 1, Gem = 2 };

}  // namespace game
