#pragma once
// The player's core persistent values, each a typed get/set pair over a fixed key of the
// preference store. Values are read from the store on every call and written at once; a missing
// key (or one holding another type) reads as its default. The level record is one JSON text under
// "DataLevel" (format in LevelRecordJson.h).
//
// Other subsystems keep keys of their own in the same store (stats, shop timers, equipment
// records, consent, promotion cache); this class only knows the ones below.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/core/NimbraDataLevel.h"
#include "game/core/Singleton.h"
#include "game/data/PlayerStatData.h"
#include "game/data/TypeEquipment.h"
#include "game/data/TypeItem.h"

namespace game {

struct PlayerDataManagerConfig {
    // Path of the lucky-wheel data asset under assets/; its "NumberSpinDaily" is the default of
    // "NumberWatchDailyVideo". Empty: a default of 0.
    std::string DataLuckyWheel;
    // Path of the soldier's stat table under assets/ (levels, prices, defaults). Empty or unreadable:
    // no table, and the soldier plays with his own configured defaults.
    std::string DataPlayerStat;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PlayerDataManagerConfig, DataLuckyWheel, DataPlayerStat)
};

class PlayerDataManager : public SimpleSceneSingleton<PlayerDataManager>, public PlayerDataManagerConfig {
public:
    using Config = PlayerDataManagerConfig;

    // The main scene's data store, set when it becomes active; null before that.
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<PlayerDataManager>::Instance;

    // Raised after a currency changes (the top bar listens).
    static inline engine::Signal<TypeItem> actionUITop;

    // The last level record loaded or saved; cleared when the component becomes active.
    std::shared_ptr<NimbraDataLevel> nimbraDataLevel;

    void Awake() override;
    // The stat table (null when none is configured or it cannot be read).
    const std::shared_ptr<const PlayerStatData>& StatData() const { return m_statData; }
    void SetStatData(std::shared_ptr<const PlayerStatData> data) { m_statData = std::move(data); }
    void OnEnable() override;

    // ----- currencies -----
    static int GetGold();
    static void SetGold(int gold);
    static int GetGem();
    static void SetGem(int gem);
    static int GetKey();
    static void SetKey(int key);

    // ----- level record -----
    // The saved record, or a fresh one built with `levelConstraint` when nothing is saved. A saved
    // value that is not a record is replaced by a fresh one, written back at once; a current level
    // outside the level counts of `levelConstraint` is clamped into them and written back.
    std::shared_ptr<NimbraDataLevel> GetDataLevel(const LevelConstraint& levelConstraint);
    void SetDataLevel(std::shared_ptr<NimbraDataLevel> dataLevel);

    // Whether level `id` has been started at least once ("LevelUnlocked<id>").
    static bool GetUnlockedLevel(int id);
    static void SetUnlockedLevel(int id);

    // ----- name -----
    static std::string GetUsername();
    static void SetUsername(std::string_view name);
    static bool CanChangeUsername();
    // Written to disk at once.
    static void SetChangeableUsername(bool canChange);

    // ----- progress of other screens -----
    static int GetFloorInBunker();
    static void SetCurrentFloorInBunker(int floorIndex);
    static int GetCurrentIndexRewardEndGame();
    static void SetCurrentIndexRewardEndGame(int index);
    static int GetProcessReceiveRewardEndGame();
    static void SetProcessReceiveRewardEndGame(int number);

    // ----- lucky wheel -----
    // Video spins left today; the wheel data's daily allowance until first set.
    int GetNumberWatchDailyVideo() const;
    static void SetNumberWatchDailyVideo(int number);
    static bool GetFreeSpin();
    static void SetFreeSpin(bool isFree);
    static int GetNumberWatchVideoSpin();
    static void SetNumberWatchVideoSpin(int count);
    static std::string GetTimeLoginSpinFreeWheel();
    static void SetTimeLoginSpinFreeWheel(std::string_view time);
    static std::string GetTimeLoginSpinVideo();
    static void SetTimeLoginSpinVideo(std::string_view time);

    // ----- settings -----
    static bool GetSoundSetting();
    static void SetSoundSetting(bool isOn);
    static bool GetMusicSetting();
    static void SetMusicSetting(bool isOn);
    static bool GetVibrateSetting();
    static void SetVibrateSetting(bool isOn);

    // ----- reward items (overridable) -----
    static bool GetUnlockSkin(TypeEquipment type, int id);
    virtual int GetIdEquipSkin(TypeEquipment type);
    virtual void SetIdEquipSkin(TypeEquipment type, int id);
    // Marks the item owned and puts it in use.
    virtual void SetUnlockSkin(TypeEquipment type, int id);
    virtual int GetVideoSkinCount(TypeEquipment type, int id);
    virtual void SetVideoSkinCount(TypeEquipment type, int id, int number);

private:
    int m_numberSpinDaily = 0;
    std::shared_ptr<const PlayerStatData> m_statData;
};

}  // namespace game
