// Seeded mutations of the shop's stored date texts and daily-offer records, for a fixed number of
// rounds: every reading ends either in a valid value or in the documented fallback (a date that
// is not one reads as the minimum date, an offer that cannot be read as none), never in a crash.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/shop/ShopTestSupport.h"

namespace {

using game::CurrencyType;
using game::ItemToPurchase;
using game::ShopDate;
using game::ShopItemType;
using Manager = game::SurvivorShopDataManager;

// Shared by both tests; the minimum counts at their ends depend on it, so lowering it means
// adjusting them.
constexpr int kRounds = 3000;

// Applies one to four random edits to its own copy of the text and returns it. The result can be
// empty or, by chance, equal to the input, so callers must not assume that a mutated text is
// invalid.
std::string Mutate(std::string text, std::mt19937& rng) {
    // Picks an index from 0 to n - 1. n must not be 0, since n - 1 would wrap to the largest size,
    // which is why the cases below test for an empty text first. Standard libraries may map the
    // generator's output differently, so the exact texts can vary between them.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // Characters that dates and JSON are made of, plus a control character and two bytes outside
    // ASCII.
    static const std::string kAlphabet = "0123456789-: {}[]\",.eE+tfnul\x01\xff\xe5T";
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        // An empty text gets position 0, which is still valid for inserting and truncating.
        const std::size_t at = text.empty() ? 0 : pick(text.size());
        switch (pick(7)) {
            case 0:  // replace a character
                if (!text.empty())
                    text[at] = kAlphabet[pick(kAlphabet.size())];
                break;
            case 1:  // replace a digit by another digit, keeping the shape
                // A date changed only this way keeps its pattern, so some mutations stay readable
                // or fail only on the calendar, such as a month of 22.
                if (!text.empty() && text[at] >= '0' && text[at] <= '9')
                    text[at] = static_cast<char>('0' + pick(10));
                break;
            case 2:  // delete
                if (!text.empty())
                    text.erase(at, 1 + pick(3));
                break;
            case 3:  // insert
                // Works on an empty text too, so a text that an earlier edit emptied can grow
                // again.
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at),
                            kAlphabet[pick(kAlphabet.size())]);
                break;
            case 4:  // truncate
                // The position lies below the size, so a text that is not empty loses at least its
                // last character.
                text.resize(at);
                break;
            case 5:  // duplicate a span
                if (!text.empty())
                    text.insert(at, text.substr(pick(text.size()), 1 + pick(6)));
                break;
            default:  // a raw byte, NUL included
                if (!text.empty())
                    text[at] = static_cast<char>(pick(256));
                break;
        }
    }
    return text;
}

class ShopRecordFuzzTest : public shop_test::ShopFixture {};

TEST_F(ShopRecordFuzzTest, MutatedStoredDatesReadAsTheirMomentOrAsTheMinimumDate) {
    StartManager();
    std::mt19937 rng(20260315);
    const std::vector<std::string> corpus = {"2026-03-15 10:00:00", "0001-01-01 00:00:00",
                                             "2024-02-29 23:59:59", "2026-12-31 00:00:01"};
    // The index, round % 3, also selects the query further down, so the order here must match it.
    // With four seeds and three keys, each pairing returns every twelve rounds.
    const char* const keys[] = {"Time Refresh Daily Shop", "Time Refresh Normal Crate",
                                "Time Refresh Advance Crate"};
    int fallbacks = 0, readable = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = Mutate(corpus[static_cast<std::size_t>(round) % corpus.size()], rng);
        const std::string key = keys[round % 3];
        engine::Prefs().SetString(key, text);
        engine::LogCapture log;
        // This call reads the mutated text first. When it is unreadable, the call logs one error
        // and stores the minimum date, so the reading of the time left that follows finds a valid
        // date and adds no second error.
        const bool due = round % 3 == 0   ? Manager::IsNewShopDay()
                         : round % 3 == 1 ? Manager::IsFreeNormalCrate()
                                          : Manager::IsFreeAdvanceCrate();
        const game::ShopSpan left =
            round % 3 == 2 ? Manager::TimeToFreeAdvanceCrate() : Manager::TimeToFreeNormalCrate();
        ASSERT_GE(left.totalSeconds, 0) << text;
        // The fallback text tells a missing key apart from a stored empty text.
        const std::string stored = engine::Prefs().GetString(key, "<absent>");
        // An empty text is neither due nor repaired: it stays stored as it was.
        if (text.empty()) {
            EXPECT_FALSE(due);
            EXPECT_EQ(stored, "");
        } else if (const auto moment = ShopDate::Parse(text)) {
            ++readable;
            // Writing the moment again must give the same characters, so no looser spelling was
            // accepted.
            EXPECT_EQ(ShopDate::Format(*moment), text);
            EXPECT_EQ(stored, text);
            // The advance crate waits two days, the daily shop and the normal crate one.
            EXPECT_EQ(due, ShopDate::CheckConditionDay(text, round % 3 == 2 ? 2 : 1)) << text;
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << text;
        } else {
            ++fallbacks;
            EXPECT_TRUE(due) << text;
            EXPECT_EQ(stored, ShopDate::kMinimumText) << text;
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
        }
    }
    // The mutations reach both outcomes.
    EXPECT_GT(readable, 50);
    EXPECT_GT(fallbacks, 1000);
}

TEST_F(ShopRecordFuzzTest, MutatedDailyOffersReadAsAValidOfferOrAsNone) {
    std::mt19937 rng(21);
    const nlohmann::json item = {
        {"Id", "MAJOR HELMET"}, {"IsEquip", false}, {"CurrentLevel", 2}, {"EquipmentType", 2}, {"Rarity", 1}};
    // The seeds come from the shop's own writer, so each starts as a readable record: a free gem
    // offer, a blueprint offer and an equipment offer with a nested item.
    const std::vector<std::string> corpus = {
        game::WriteItemToPurchase(ItemToPurchase(false, ShopItemType::GEM, 20, CurrencyType::FREE, 0)),
        game::WriteItemToPurchase(ItemToPurchase(true, ShopItemType::DESIGN,
                                                 game::ResourceType::Blueprint_Armor, nullptr, 10,
                                                 CurrencyType::GEM, 8)),
        game::WriteItemToPurchase(ItemToPurchase(false, ShopItemType::EQUIPMENT,
                                                 game::ResourceType::Blueprint_Weapon, item, 1,
                                                 CurrencyType::GOLD, 40000)),
    };
    int fallbacks = 0, readable = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = Mutate(corpus[static_cast<std::size_t>(round) % corpus.size()], rng);
        // The slot number is appended to the daily shop's key, so this is the record that
        // GetItemDailyShop(1) reads.
        engine::Prefs().SetString("Time Refresh Daily Shop 1", text);
        engine::LogCapture log;
        const std::optional<ItemToPurchase> offer = Manager::GetItemDailyShop(1);
        if (!offer) {
            ++fallbacks;
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
            // Reads the text directly, after the errors were counted, so that its own log output
            // cannot affect the count.
            EXPECT_FALSE(game::ReadItemToPurchase(text).has_value());
            continue;
        }
        ++readable;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << text;
        // The kinds are compared as integers because a mutated digit could otherwise leave an enum
        // with a number outside its list.
        const int kind = static_cast<int>(offer->shopItemType);
        const int currency = static_cast<int>(offer->currencyType);
        EXPECT_TRUE(kind >= 0 && kind < game::kShopItemTypeCount) << text;
        EXPECT_TRUE(currency >= 0 && currency < game::kCurrencyTypeCount) << text;
        if (offer->shopItemType == ShopItemType::EQUIPMENT) {
            // An equipment offer without an item object would have nothing to hand over, so it
            // must have been refused.
            EXPECT_TRUE(offer->equipment.is_object()) << text;
        }
        // What was read is written back and read again unchanged.
        Manager::SetItemDailyShop(2, *offer);
        EXPECT_EQ(Manager::GetItemDailyShop(2), offer) << text;
    }
    // The lower limits only ensure that both paths ran; they say nothing about the exact share of
    // readable records.
    EXPECT_GT(readable, 20);
    EXPECT_GT(fallbacks, 1000);
}

}  // namespace
