/*
 * Checks one wave's authored data and adds an error for each bad field instead of stopping at the
 * first, so one pass reports them all.
 */
#include "game/enemies/Wave.h"

namespace game {

void Wave::Validate(engine::ConfigErrors& errors, const std::string& at) const {
    if (waveValue <= 0)
        errors.Add(at + "/waveValue", "the budget must be positive, not " + std::to_string(waveValue));
    // The negated test also rejects NaN, which waveRate <= 0 would let through.
    if (!(waveRate > 0))
        errors.Add(at + "/waveRate", "the spawn rate must be positive");
    if (enemies.empty())
        errors.Add(at + "/enemies", "a wave needs at least one enemy to buy");
    // A path naming no file has already failed the read.
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const EnemyData& e = enemies[i];
        const std::string field = at + engine::ConfigField("enemies", i);
        if (!e.enemyPrefab)
            errors.Add(field + "/enemyPrefab", "names no template");
        if (e.cost <= 0)
            errors.Add(field + "/cost", "the cost must be positive, not " + std::to_string(e.cost));
    }
}

}  // namespace game
