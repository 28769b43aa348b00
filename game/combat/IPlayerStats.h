#pragma once
namespace game {

// The soldier's persistent stat totals as the combat code reads them. The stat record's owner
// implements it on a component of the soldier's object; without one the soldier uses the
// defaults of his own configuration.
class IPlayerStats {
public:
    virtual ~IPlayerStats() = default;
    virtual float GetTotalATK() const = 0;
    virtual float GetTotalHealth() const = 0;
    virtual float GetTotalDefense() const = 0;
};

}  // namespace game
