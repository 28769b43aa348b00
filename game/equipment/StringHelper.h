#pragma once
// The names under which equipment and shop data are stored, and the analytics reasons of gold
// spent or given. Store keys are part of the save format: never change them.
namespace game {

struct StringHelper {
    static constexpr const char* FirstTimeOpening = "FirstTimeOpening";
    static constexpr const char* LIST_ALL_EQUIPMENT = "Pellam List All Equipments";
    static constexpr const char* CURRENT_INVENTORY_SORT_TYPE = "Current Inventory Sort Type";
    static constexpr const char* CURRENT_EQUIPPED = "Current Equipped";
    // Ends in a blank; the blueprint keys add another before the kind's name.
    static constexpr const char* INFO_RESOURCE = "Info Resource Type: ";
    static constexpr const char* PAY_GOLD_MAX_LEVEL = "pay_gold_max_level";
    static constexpr const char* PAY_GOLD_LEVEL_UP = "pay_gold_level_up";
    static constexpr const char* GOLD_REFUND = "gold_refund";
    static constexpr const char* GOLD_FREE_DAILY = "Gold free daily";
    static constexpr const char* GEM_EACH_DAY_COUNTER = "Gem each day counter";
    static constexpr const char* TIME_REFRESH_DAILY_SHOP = "Time Refresh Daily Shop";
    static constexpr const char* TIME_REFRESH_NORMAL_CRATE = "Time Refresh Normal Crate";
    static constexpr const char* TIME_REFRESH_ADVANCE_CRATE = "Time Refresh Advance Crate";
    static constexpr const char* ITEM_DAILY_SHOP = "Item Daily Shop";
    static constexpr const char* DAILY_ITEM_PURCHASED = "Daily Item Purchased";
    static constexpr const char* TOWER_ITEM_PURCHASED = "Tower Item Purchased";
    static constexpr const char* ADVANCE_CRATE_EPIC_COUNTER = "Advance Crate Epic Counter";
    static constexpr const char* SUPER_CRATE_EPIC_COUNTER = "Super Crate Epic Counter";
    static constexpr const char* SUPER_CRATE_MYTHICAL_COUNTER = "Super Crate Mythical Counter";
    static constexpr const char* REWARD_VIDEO_DAILYSHOP = "reward_video_dailyShop";
    static constexpr const char* REWARD_VIDEO_GOLD_DAILY = "reward_video_gold_daily";
    static constexpr const char* REWARD_VIDEO_CRATE_NORMAL = "reward_video_crate_normal";
    static constexpr const char* REWARD_VIDEO_CRATE_ADVANCE = "reward_video_crate_advance";
};

}  // namespace game
