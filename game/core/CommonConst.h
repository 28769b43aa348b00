#pragma once
// The text table of fixed interface texts. Every entry comes in English and Chinese; the game
// shows the Chinese form (isChinesization is set when the table is made).
#include <string_view>

namespace game {

class CommonConst {
public:
    // The one table, made on first use and kept for the whole run.
    static CommonConst& Instance();

    bool isChinesization = true;

    std::string_view Loading() const { return Pick("Loading", "加载中"); }
    std::string_view LV() const { return Pick("LV", "等级"); }
    std::string_view FREE() const { return Pick("FREE", "免费"); }
    std::string_view LEVEL() const { return Pick("LEVEL", "关卡"); }
    std::string_view KILLALLZOMBIES() const { return Pick("KILL ALL ZOMBIES", "击杀所有僵尸"); }
    std::string_view STAGE() const { return Pick("STAGE", "阶段"); }
    // The Chinese form ends in an ASCII exclamation mark.
    std::string_view ZOMBIESARECOMING() const { return Pick("ZOMBIES ARE COMING!", "僵尸来了!"); }
    std::string_view EQUIP() const { return Pick("EQUIP", "装备"); }
    std::string_view UNEQUIP() const { return Pick("UNEQUIP", "解除装备"); }
    // The Chinese forms of these two end in full-width exclamation marks.
    std::string_view SELECTEQUIPMENT() const {
        return Pick("SELECT EQUIPMENT TO MERGE!", "选择要合并的装备！");
    }
    std::string_view YOUHAVEPURCHASEDTHISITEM() const {
        return Pick("YOU HAVE PURCHASED THIS ITEM!!", "您已购买此物品！");
    }
    std::string_view NOTENOUGHGOLD() const { return Pick("NOT ENOUGH GOLD", "金币不足"); }
    std::string_view NOTENOUGHGEM() const { return Pick("NOT ENOUGH GEM", "钻石不足"); }

private:
    CommonConst() = default;
    std::string_view Pick(std::string_view english, std::string_view chinese) const {
        return isChinesization ? chinese : english;
    }
};

}  // namespace game
