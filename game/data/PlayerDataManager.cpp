/*
 * Maps typed getters and setters onto keys of the engine's preference store, with flags held as 0
 * or 1. Awake loads the configured assets, and OnEnable claims the singleton and drops the cached
 * level record. GetDataLevel then loads, repairs or creates that record, and SetDataLevel saves
 * it; both leave it in nimbraDataLevel, shared with the caller by pointer. Apart from the level
 * record, the player's values are not cached here, so static calls work without an instance.
 */
#include "game/data/PlayerDataManager.h"

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/core/DataAssets.h"
#include "game/data/LevelRecordJson.h"

namespace game {
namespace {

// These strings are part of the save format: after renaming one, existing saves read as the
// default for that value.
constexpr const char* kGold = "GOLD";
constexpr const char* kGem = "GEM";
constexpr const char* kKey = "KEY";
constexpr const char* kDataLevel = "DataLevel";
// A prefix completed by the level id: level 3 is stored under "LevelUnlocked3".
constexpr const char* kLevelUnlocked = "LevelUnlocked";
constexpr const char* kUsername = "Username";
constexpr const char* kUsernameDefault = "UNKNOWN";
constexpr const char* kFirstTimeOpenApplication = "FirstTimeOpenApplication";
constexpr const char* kCurrentFloorInBunker = "CurrentFloorInBunker";
constexpr const char* kCurrentRewardEndGame = "CurrentRewardEndGame";
constexpr const char* kProcessReceiveEndGame = "ProcessReceiveEndGame";
constexpr const char* kNumberWatchDailyVideo = "NumberWatchDailyVideo";
constexpr const char* kFreeSpin = "FreeSpin";
constexpr const char* kNumberWatchVideoSpin = "NumberWatchVideoSpin";
constexpr const char* kTimeSpinFreeWheel = "TimeSpinFreeWheel";
constexpr const char* kTimeLoginSpinVideo = "TimeLoginSpinVideo";
constexpr const char* kSoundSetting = "SoundSetting";
constexpr const char* kMusicSetting = "MusicSetting";
constexpr const char* kVibrateSetting = "VibrateSetting";
// The skin and video-count prefixes are completed by ItemKey with type and id; the equip prefix
// takes the type name only.
constexpr const char* kDataTypeSkin = "DataTypeSkin";
constexpr const char* kDataEquipSkin = "DataEquipSkin";
constexpr const char* kDataNumberWatchVideo = "DataNumberWatchVideo";

// "DataTypeSkin" + "Hat" + "2" -> "DataTypeSkinHat2".
std::string ItemKey(const char* prefix, TypeEquipment type, int id) {
    // The type's name becomes part of the saved key, so changing what TypeEquipmentName returns
    // would cut players off from their stored items.
    return prefix + TypeEquipmentName(type) + std::to_string(id);
}

int Read(std::string_view key, int def) {
    return engine::Prefs().GetInt(key, def);
}
void Write(std::string_view key, int value) {
    engine::Prefs().SetInt(key, value);
}

}  // namespace

// Loads the stat table first, since an empty wheel path returns early. A missing database, a
// failed read or an unusable member is logged and leaves m_numberSpinDaily at its initial 0; the
// empty path is a valid setup and logs nothing.
void PlayerDataManager::Awake() {
    m_statData = LoadDataAsset<PlayerStatData>(DataPlayerStat, "PlayerDataManager");
    if (DataLuckyWheel.empty())
        return;
    engine::AssetDatabase* assets = engine::AssetDatabase::Current();
    if (assets == nullptr) {
        engine::log::Error("{}: no asset database to read the lucky-wheel data from, using 0",
                           DataLuckyWheel);
        return;
    }
    try {
        const nlohmann::json wheel = assets->ReadJson(DataLuckyWheel);
        // On JSON that is not an object, find returns end(), so such a file lands in the error
        // branch below.
        auto spins = wheel.find("NumberSpinDaily");
        if (spins != wheel.end() && spins->is_number_integer()) {
            m_numberSpinDaily = spins->get<int>();
        } else {
            engine::log::Error("{}: NumberSpinDaily is missing or not an integer, using 0", DataLuckyWheel);
        }
    } catch (const std::exception& e) {
        engine::log::ErrorText(e.what());
    }
}

void PlayerDataManager::OnEnable() {
    // When the claim fails, the cached record stays as it is; after a successful one, it is empty
    // until GetDataLevel or SetDataLevel fills it.
    if (!Claim())
        return;
    nimbraDataLevel.reset();
}

int PlayerDataManager::GetGold() {
    return Read(kGold, 0);
}
// Takes the new total, not a difference, and does not raise actionUITop itself.
void PlayerDataManager::SetGold(int gold) {
    Write(kGold, gold);
}
int PlayerDataManager::GetGem() {
    return Read(kGem, 0);
}
void PlayerDataManager::SetGem(int gem) {
    Write(kGem, gem);
}
int PlayerDataManager::GetKey() {
    return Read(kKey, 0);
}
void PlayerDataManager::SetKey(int key) {
    Write(kKey, key);
}

// Goes back to the store on every call and makes a new object each time, so a pointer from an
// earlier call no longer refers to the current nimbraDataLevel.
std::shared_ptr<NimbraDataLevel> PlayerDataManager::GetDataLevel(const LevelConstraint& levelConstraint) {
    engine::PreferenceStore& prefs = engine::Prefs();
    // The fresh record is not saved here: the key stays absent until SetDataLevel, and another
    // call before that builds a new one.
    if (!prefs.HasKey(kDataLevel)) {
        nimbraDataLevel = std::make_shared<NimbraDataLevel>(levelConstraint);
        return nimbraDataLevel;
    }
    // A value of another type reads as "", which is no record either.
    if (std::optional<NimbraDataLevel> read = ReadLevelRecord(prefs.GetString(kDataLevel, ""))) {
        nimbraDataLevel = std::make_shared<NimbraDataLevel>(std::move(*read));
        // Only the counts are needed here; the game manager sets the configured constraint.
        if (nimbraDataLevel->ClampToLevelCounts(levelConstraint))
            prefs.SetString(kDataLevel, WriteLevelRecord(*nimbraDataLevel));
        return nimbraDataLevel;
    }
    // Written back at once: the unreadable text must not outlive this session, or every start
    // would read it again and the player's next wins would be lost with it.
    engine::log::Warning("DataLevel is not a level record, starting from a fresh one");
    nimbraDataLevel = std::make_shared<NimbraDataLevel>(levelConstraint);
    prefs.SetString(kDataLevel, WriteLevelRecord(*nimbraDataLevel));
    return nimbraDataLevel;
}

// Keeps the caller's pointer, not a copy: later edits through it show in nimbraDataLevel but reach
// the store only with another call. Null clears the cached record and leaves the saved text in
// place.
void PlayerDataManager::SetDataLevel(std::shared_ptr<NimbraDataLevel> dataLevel) {
    nimbraDataLevel = std::move(dataLevel);
    if (nimbraDataLevel)
        engine::Prefs().SetString(kDataLevel, WriteLevelRecord(*nimbraDataLevel));
}

bool PlayerDataManager::GetUnlockedLevel(int id) {
    return Read(kLevelUnlocked + std::to_string(id), 0) != 0;
}
// Sets the flag only; no method here clears it, so an unlocked level stays unlocked.
void PlayerDataManager::SetUnlockedLevel(int id) {
    Write(kLevelUnlocked + std::to_string(id), 1);
}

std::string PlayerDataManager::GetUsername() {
    return engine::Prefs().GetString(kUsername, kUsernameDefault);
}
void PlayerDataManager::SetUsername(std::string_view name) {
    engine::Prefs().SetString(kUsername, name);
}
// The default of 1 lets a new player choose a name until SetChangeableUsername(false) stores 0.
bool PlayerDataManager::CanChangeUsername() {
    return Read(kFirstTimeOpenApplication, 1) == 1;
}
void PlayerDataManager::SetChangeableUsername(bool canChange) {
    Write(kFirstTimeOpenApplication, canChange ? 1 : 0);
    engine::Prefs().Save();
}

int PlayerDataManager::GetFloorInBunker() {
    return Read(kCurrentFloorInBunker, 0);
}
void PlayerDataManager::SetCurrentFloorInBunker(int floorIndex) {
    Write(kCurrentFloorInBunker, floorIndex);
}
int PlayerDataManager::GetCurrentIndexRewardEndGame() {
    return Read(kCurrentRewardEndGame, 0);
}
void PlayerDataManager::SetCurrentIndexRewardEndGame(int index) {
    Write(kCurrentRewardEndGame, index);
}
int PlayerDataManager::GetProcessReceiveRewardEndGame() {
    return Read(kProcessReceiveEndGame, 0);
}
void PlayerDataManager::SetProcessReceiveRewardEndGame(int number) {
    Write(kProcessReceiveEndGame, number);
}

// Not static because its default is the allowance Awake read into this instance. That default is
// never written, so until a number is saved the result follows the wheel data, and it is 0 before
// Awake.
int PlayerDataManager::GetNumberWatchDailyVideo() const {
    return Read(kNumberWatchDailyVideo, m_numberSpinDaily);
}
void PlayerDataManager::SetNumberWatchDailyVideo(int number) {
    Write(kNumberWatchDailyVideo, number);
}
// Defaults to 1, so a player with nothing stored has a free spin.
bool PlayerDataManager::GetFreeSpin() {
    return Read(kFreeSpin, 1) > 0;
}
void PlayerDataManager::SetFreeSpin(bool isFree) {
    Write(kFreeSpin, isFree ? 1 : 0);
}
int PlayerDataManager::GetNumberWatchVideoSpin() {
    return Read(kNumberWatchVideoSpin, 0);
}
void PlayerDataManager::SetNumberWatchVideoSpin(int count) {
    Write(kNumberWatchVideoSpin, count);
}
// The time texts are stored and returned as given; their format is a matter for the callers, as
// nothing here parses them.
std::string PlayerDataManager::GetTimeLoginSpinFreeWheel() {
    return engine::Prefs().GetString(kTimeSpinFreeWheel, "");
}
void PlayerDataManager::SetTimeLoginSpinFreeWheel(std::string_view time) {
    engine::Prefs().SetString(kTimeSpinFreeWheel, time);
}
std::string PlayerDataManager::GetTimeLoginSpinVideo() {
    return engine::Prefs().GetString(kTimeLoginSpinVideo, "");
}
void PlayerDataManager::SetTimeLoginSpinVideo(std::string_view time) {
    engine::Prefs().SetString(kTimeLoginSpinVideo, time);
}

// The three settings default to on, and only a stored 1 counts as on: a 2 would read as off.
bool PlayerDataManager::GetSoundSetting() {
    return Read(kSoundSetting, 1) == 1;
}
void PlayerDataManager::SetSoundSetting(bool isOn) {
    Write(kSoundSetting, isOn ? 1 : 0);
}
bool PlayerDataManager::GetMusicSetting() {
    return Read(kMusicSetting, 1) == 1;
}
void PlayerDataManager::SetMusicSetting(bool isOn) {
    Write(kMusicSetting, isOn ? 1 : 0);
}
bool PlayerDataManager::GetVibrateSetting() {
    return Read(kVibrateSetting, 1) == 1;
}
void PlayerDataManager::SetVibrateSetting(bool isOn) {
    Write(kVibrateSetting, isOn ? 1 : 0);
}

bool PlayerDataManager::GetUnlockSkin(TypeEquipment type, int id) {
    return Read(ItemKey(kDataTypeSkin, type, id), 0) != 0;
}
// One id is kept per equipment type, so equipping item 2 replaces the item before it. A result of
// 0 can mean a stored 0 or nothing stored.
int PlayerDataManager::GetIdEquipSkin(TypeEquipment type) {
    return Read(kDataEquipSkin + TypeEquipmentName(type), 0);
}
void PlayerDataManager::SetIdEquipSkin(TypeEquipment type, int id) {
    Write(kDataEquipSkin + TypeEquipmentName(type), id);
}
void PlayerDataManager::SetUnlockSkin(TypeEquipment type, int id) {
    Write(ItemKey(kDataTypeSkin, type, id), 1);
    // This call is virtual, so a subclass that overrides SetIdEquipSkin also changes how a newly
    // unlocked item is put in use.
    SetIdEquipSkin(type, id);
}
int PlayerDataManager::GetVideoSkinCount(TypeEquipment type, int id) {
    return Read(ItemKey(kDataNumberWatchVideo, type, id), 0);
}
// Stores the count as given, replacing the old one; a caller that adds a view must read
// GetVideoSkinCount first.
void PlayerDataManager::SetVideoSkinCount(TypeEquipment type, int id, int number) {
    Write(ItemKey(kDataNumberWatchVideo, type, id), number);
}

}  // namespace game
