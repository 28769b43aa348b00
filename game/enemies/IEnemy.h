#pragma once
// An enemy counted by the level's AIManager: it joins the registry when it becomes active and
// leaves it when it becomes inactive (which for a killed zombie is the end of its death routine).
namespace game {

class IEnemy {
public:
    virtual ~IEnemy() = default;
    virtual void RegisterEnemy() = 0;
    virtual void UnRegisterEnemy() = 0;
};

}  // namespace game
