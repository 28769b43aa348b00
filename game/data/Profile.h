#pragma once
// Currency changes with an analytics source tag, owned by the game manager. Each change is read,
// add the signed amount, write back, then notify the top bar. The sum saturates at the limits of
// a 32-bit int (a win's gold on a balance near the top keeps the top); no other bound is enforced,
// so callers check affordability before they spend and a balance may go below zero.
#include <string_view>

namespace game {

// `balance + amount`, held inside the limits of int.
int SaturatedAdd(int balance, int amount);

class Profile {
public:
    int GetGold() const;
    int GetGem() const;
    int GetKey() const;

    // `_analytic` is a short source tag ("end_game", "lucky_wheel", ...) kept for the analytics
    // facade; the store does not use it.
    void AddGold(int goldBonus, std::string_view _analytic = {});
    void AddGem(int gemBonus, std::string_view _analytic = {});
    // Notifies only for exactly one key: larger grants lay out the top bar's keys themselves.
    void AddKey(int amount, std::string_view _analytic = {});
};

}  // namespace game
