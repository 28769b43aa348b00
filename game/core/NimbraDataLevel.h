#pragma once
// The player's level record as data: which level type is current, the number shown to the player
// and the progress per level type. The level rules that move these numbers (advance, wrap, build
// index) belong to the levels code; the data store only saves and loads this record.
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class LevelType { Normal = 0 };
inline constexpr int kLevelTypeCount = 1;

// The enumeration name, as used for the per-type members of the saved record ("Normal").
std::string LevelTypeName(LevelType type);
// The type with that enumeration name; false when there is none.
bool LevelTypeFromName(const std::string& name, LevelType& type);

// Where each level type's scenes start in the build list. Configured on the game manager and never
// saved.
struct LevelConstraint {
    // Build index of each type's first level scene, in enumeration order; -1 marks a type without
    // levels.
    std::vector<int> startIndexes;
    // Smallest entry of startIndexes; -1 until computed.
    int startIndex = -1;
    // One past the last level scene of the last type; -1 means the end of the build list. Scenes
    // that follow the levels (the bunker) must not be counted as levels.
    int endIndex = -1;

    // The build index of the type's first level. Throws std::invalid_argument when the list has
    // no entry for it.
    int GetStartIndex(LevelType type) const;
    // How many level scenes the type has (-1 for a type without levels). Throws
    // std::invalid_argument when the list has no entry for it.
    int GetLevelCount(LevelType type) const;
    // The smallest start index (cached).
    int GetMinStartIndex();
};

// Progress within one level type.
struct LevelTypeInfo {
    explicit LevelTypeInfo(LevelType type) : levelType(type) {}
    LevelType levelType;
    // 1-based level the player plays next.
    int currentLevel = 1;
    // Highest current level reached so far; the smallest int until the first advance.
    int maxLevel = INT_MIN;
    int levelReached = 0;
};

// What the interface shows of the level record.
class ILevelInfo {
public:
    virtual ~ILevelInfo() = default;
    virtual LevelType GetLevelType() const = 0;
    virtual int DisplayLevel() const = 0;
    virtual int GetCurrentLevel() = 0;
    virtual void SetCurrentLevel(int level) = 0;
};

// The level record as the game flow uses it.
class IDataLevel {
public:
    virtual ~IDataLevel() = default;
    virtual LevelConstraint& GetLevelConstraint() = 0;
    virtual void SetLevelConstraint(const LevelConstraint& constraint) = 0;
    virtual void SetLevel(LevelType type, bool increment) = 0;
    virtual void SetLevel(LevelType type, int level) = 0;
    virtual int GetBuildIndex() = 0;
    virtual int GetLevelReached() = 0;
    virtual void SetLevelReached(int level) = 0;
    virtual void IncreaseLevel() = 0;
    virtual void Save() = 0;
};

class NimbraDataLevel : public ILevelInfo,
                        public IDataLevel,
                        public std::enable_shared_from_this<NimbraDataLevel> {
public:
    // A fresh record: level 1 of the first type, display level 1, one entry per level type.
    explicit NimbraDataLevel(LevelConstraint constraint);
    NimbraDataLevel(const NimbraDataLevel& other)
        : ILevelInfo(),
          IDataLevel(),
          std::enable_shared_from_this<NimbraDataLevel>(),
          levelType(other.levelType),
          displayLevel(other.displayLevel),
          levelTypesIndex(other.levelTypesIndex),
          levelConstraint(other.levelConstraint),
          m_hasConstraint(other.m_hasConstraint) {}
    NimbraDataLevel& operator=(const NimbraDataLevel& other) {
        levelType = other.levelType;
        displayLevel = other.displayLevel;
        levelTypesIndex = other.levelTypesIndex;
        levelConstraint = other.levelConstraint;
        m_hasConstraint = other.m_hasConstraint;
        return *this;
    }

    // ----- ILevelInfo -----
    LevelType GetLevelType() const override { return levelType; }
    int DisplayLevel() const override { return displayLevel; }
    int GetCurrentLevel() override { return Current().currentLevel; }
    // In memory only: stage selection's choice is forgotten unless a later advance saves it.
    void SetCurrentLevel(int level) override { Current().currentLevel = level; }

    // ----- IDataLevel -----
    LevelConstraint& GetLevelConstraint() override;
    void SetLevelConstraint(const LevelConstraint& constraint) override;
    void SetLevel(LevelType type, bool increment) override;
    void SetLevel(LevelType type, int level) override;
    // The build index of the current level, or -1 when no level type has scenes.
    int GetBuildIndex() override;
    int GetLevelReached() override { return Current().levelReached; }
    void SetLevelReached(int level) override { Current().levelReached = level; }
    // Next level (wrapping to 1 after the type's last one), next type, saved.
    void IncreaseLevel() override;
    void Save() override;
    LevelType GetNextLevelType() const;
    // Brings each level type's current level into 1 .. its level count under `constraint`, and
    // its highest level no further than the count, with a warning for each change (a record
    // edited by hand, or saved by a build with more levels). Types whose count is unknown or
    // below 1 are left alone. True when anything changed.
    bool ClampToLevelCounts(const LevelConstraint& constraint);

    LevelType levelType = LevelType::Normal;
    // The number shown to the player; it only ever grows.
    int displayLevel = 1;
    std::map<LevelType, LevelTypeInfo> levelTypesIndex;
    // Not saved: the game manager sets the configured one after loading.
    LevelConstraint levelConstraint;

private:
    LevelTypeInfo& Current() { return Info(levelType); }
    LevelTypeInfo& Info(LevelType type);
    void Advance(LevelTypeInfo& info);
    bool m_hasConstraint = true;
};

}  // namespace game
