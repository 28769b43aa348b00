// The equipment screen's pictures as the window draws them, through OpenGL: the soldier
// preview wears what is equipped in its rarity's colour and turns with the drag, and every
// equipment and turret sprite the content names has a generated shape.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/client/Painter.h"
#include "app/client/PreviewDraw.h"
#include "app/client/UiArt.h"
#include "client/GlTestContext.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/equipment/EquipmentChangerPreviewCharacter.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "support/GameFixture.h"

namespace {

using namespace game;

// Parses a JSON file under the source assets directory. A file that cannot be opened reads as
// empty input, on which parse throws, so a wrong path ends the test with an exception and never
// passes as an empty document.
nlohmann::json ReadShipped(const std::string& relative) {
    std::ifstream in(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / relative);
    return nlohmann::json::parse(in);
}

// Size of both the canvas opened in SetUp and the rectangle the preview is drawn into, so pixel
// counts can be held against kWidth * kHeight, which is 187200.
constexpr int kWidth = 360, kHeight = 520;
constexpr SDL_Color kBackdrop{56, 89, 77, 255};

// Boots the game to its lobby and paints single images of it into a pixel buffer through bench.
// Each test returns at once when rerun is set, because SetUp then stops before the context, the
// lobby and the art exist.
class PreviewDrawTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (client_test::RanCurrentTestUnderXvfb(data.path())) {
            rerun = true;
            return;
        }
        std::string error;
        ASSERT_TRUE(bench.Open(kWidth, kHeight, error)) << error;
        ASSERT_TRUE(BootToLobby());
        // An optional, so that the art is made only once the context is open and can be dropped by
        // hand in TearDown.
        art.emplace();
    }
    void TearDown() override {
        art.reset();  // its pictures go before their context
        GameFixture::TearDown();
    }

    // Puts a new item of the given rarity into its slot. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void Equip(const std::string& id, EquipmentType slot, Rarity rarity) {
        EquipmentDataManager* store = EquipmentDataManager::Instance();
        auto item = store->CreateNewEquipment(id, 0, slot, rarity, true);
        ASSERT_TRUE(store->AttachTemplate(*item)) << id;
        store->SetCurrentEquippedEquipment(slot, item);
    }
    // Goes through the lobby's own button and gives the screen two frames before checking that it
    // shows. The tests equip before this call; a change made later is followed by Refresh().
    void OpenEquipment() {
        ASSERT_TRUE(UiController::Instance()->MainLobby()->btnEquipment->Click());
        eng->RunFrames(2);
        ASSERT_TRUE(Screen()->IsShow());
    }
    UiEquipmentSystem* Screen() const { return UiEquipmentSystemBrain::Instance()->UiEquipmentSystem_.Get(); }
    EquipmentChangerPreviewCharacter* Preview() const { return Screen()->previewCharacter.Get(); }

    // The preview drawn alone; its pixels (0xAARRGGBB).
    std::vector<Uint32> Draw(const engine::Image& image, bool* drawn = nullptr) {
        // DrawSoldierPreview answers whether it took the image. The lambda keeps that answer here
        // so it can go out through the optional pointer beside the pixels.
        bool did = false;
        auto pixels = bench.Paint(kWidth, kHeight, [&] {
            did =
                client::DrawSoldierPreview(painter, *art, image, SDL_FRect{0, 0, kWidth, kHeight}, kBackdrop);
        });
        if (drawn)
            *drawn = did;
        return pixels;
    }
    // Draws the image on the preview character's own object, so the equipment screen has to be
    // there first.
    std::vector<Uint32> DrawPreview() { return Draw(*Preview()->gameObject().GetComponent<engine::Image>()); }

    // Pixels of a colour (0..255 a channel), lit or in shade.
    static int OfColour(const std::vector<Uint32>& pixels, const glm::vec3& colour) {
        int n = 0;
        for (Uint32 p : pixels) {
            const glm::vec3 seen((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
            // k is the brightness at which the colour comes nearest to the pixel, and what remains
            // is the difference in hue. For colour (200, 100, 0) the shaded pixel (150, 75, 0)
            // gives k = 37500 / 50000 = 0.75 with nothing left over, and counts; white-grey (200,
            // 200, 200) gives k = 1.2 and does not. An empty pixel gives k = 0 and is never
            // counted.
            const float k = glm::dot(seen, colour) / glm::dot(colour, colour);
            n += k > 0.5f && k < 1.05f && glm::length(seen - colour * k) < 20.0f;
        }
        return n;
    }
    // Takes the colour from the effect data the screen's brain holds, so the test follows the
    // content. Its channels run from 0 to 1 and are scaled to the 0..255 that OfColour compares.
    static int OfRarity(const std::vector<Uint32>& pixels, Rarity rarity) {
        return OfColour(
            pixels,
            glm::vec3(RarityColour(UiEquipmentSystemBrain::Instance()->RarityEffect(), rarity)) * 255.0f);
    }

    bool rerun = false;  // the test ran in a child process under Xvfb
    client_test::PaintBench bench;
    // Bound to bench, which therefore has to be declared before it.
    client::Painter& painter = bench.painter();
    std::optional<client::UiArt> art;
};

// Pixels that differ between two drawings.
int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    // Any change in any channel counts, alpha included. Only the shared length is compared, so
    // both drawings should come from a canvas of one size.
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

TEST_F(PreviewDrawTest, TheSoldierWearsTheEquippedPiecesInTheirRarityColours) {
    if (rerun)
        return;
    Equip("CAPTAIN ARMOR", EquipmentType::Armor, Rarity::LEGENDARY);
    Equip("CORPORAL BOOT", EquipmentType::Boot, Rarity::MYTHICAL);
    OpenEquipment();
    const std::vector<Uint32> dressed = DrawPreview();
    EXPECT_GT(OfRarity(dressed, Rarity::LEGENDARY), 1000) << "the armour";
    EXPECT_GT(OfRarity(dressed, Rarity::MYTHICAL), 150) << "the boots";
    EXPECT_GT(OfColour(dressed, glm::vec3(kBackdrop.r, kBackdrop.g, kBackdrop.b)), kWidth * kHeight / 3)
        << "the backdrop";

    // The armour taken off: the shirt shows again, the boots stay.
    EquipmentDataManager::Instance()->SetCurrentEquippedEquipment(EquipmentType::Armor, nullptr);
    // Brings the open screen in line with the changed store before the next drawing.
    Screen()->Refresh();
    const std::vector<Uint32> unarmoured = DrawPreview();
    EXPECT_EQ(OfRarity(unarmoured, Rarity::LEGENDARY), 0);
    EXPECT_GT(OfRarity(unarmoured, Rarity::MYTHICAL), 150);

    // Any other image is left to the interface's own drawing.
    bool drawn = true;
    // The border of an equipment slot is not the soldier's image. drawn starts as true, so the
    // false expected below can only come from the draw call.
    const std::vector<Uint32> other =
        Draw(*Screen()->equipSlotManager->arrItemEquippedSlots[0]->imgBorder.Get(), &drawn);
    EXPECT_FALSE(drawn);
    // A pixel of 0 has no alpha either, so not even the backdrop was painted.
    EXPECT_EQ(std::count(other.begin(), other.end(), 0u), kWidth * kHeight) << "nothing drawn";
}

TEST_F(PreviewDrawTest, TheDrawingTurnsWithTheDragAndNotWithAStillFinger) {
    if (rerun)
        return;
    Equip("SHOTGUN", EquipmentType::Weapon, Rarity::EPIC);
    OpenEquipment();
    const std::vector<Uint32> start = DrawPreview();
    engine::Input* input = engine::Input::Current();
    input->FeedPointerPosition({500, 900});
    // One frame with the button held at x = 500 begins the press, so that the next frame sees a
    // drag of 20 to the right.
    input->FeedPrimaryButton(true);
    eng->RunFrames(1);
    input->FeedPointerPosition({520, 900});
    eng->RunFrames(1);
    const std::vector<Uint32> turned = DrawPreview();
    EXPECT_GT(Differing(start, turned), 1000) << "dragged right, he turns";
    eng->RunFrames(3);
    EXPECT_EQ(Differing(turned, DrawPreview()), 0) << "a still finger does not turn him";
    // One frame's drag back to the left turns him as far back.
    input->FeedPointerPosition({480, 900});
    // The pointer went 20 to the right and now goes 40 to the left, yet the drawing is expected
    // back near its start: the length of a drag is not expected to scale the turn.
    eng->RunFrames(1);
    input->FeedPrimaryButton(false);
    EXPECT_LT(Differing(start, DrawPreview()), 200);
}

TEST_F(PreviewDrawTest, EveryEquipmentAndTurretSpriteOfTheContentHasItsOwnShape) {
    if (rerun)
        return;
    // Pictures are the pieces' own sprites, one for each upgrade rarity; icons are the slot, empty
    // slot and turret signs. The two are held to opposite answers from IsPicture below.
    std::set<std::string> pictures, icons;
    const nlohmann::json catalogue = ReadShipped("data/equipment/item_templates.json");
    for (const auto& [slot, sprite] : catalogue["dictEquipmentTypeIcons"].items()) {
        icons.insert(sprite.get<std::string>());
        std::string kind = slot;
        // The cast matters because tolower is undefined for negative char values. A key "Weapon"
        // would ask for "slot_empty_weapon".
        for (char& ch : kind)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        icons.insert("slot_empty_" + kind);
    }
    for (const auto& [slot, templates] : catalogue["dictItemTemplates"].items()) {
        for (const auto& t : templates) {
            for (const auto& sprite : t["arrUpgradeIcons"])
                pictures.insert(sprite.get<std::string>());
        }
    }
    const nlohmann::json shop = ReadShipped("data/shop.json");
    for (const auto& tower : shop["dataTowerShopItems"])
        icons.insert(tower["towerIcon"].get<std::string>());
    // 9 + 4 * 6 = 33 pieces, times 5 gives 165. The set drops duplicates, so two pieces sharing a
    // sprite name would also fail here.
    ASSERT_EQ(pictures.size(), 33u * 5u) << "9 guns and 6 of each other piece, at 5 rarities";
    for (const std::string& sprite : pictures)
        EXPECT_TRUE(client::UiArt::IsPicture(sprite)) << sprite;
    for (const std::string& sprite : icons) {
        EXPECT_TRUE(client::UiArt::HasIcon(sprite)) << sprite;
        EXPECT_FALSE(client::UiArt::IsPicture(sprite)) << sprite << " is tinted by its image";
    }

    // One picture of each slot kind: a card with the piece on it in the rarity's colour, each
    // piece its own shape.
    OpenEquipment();
    std::vector<std::vector<Uint32>> drawn;
    for (const char* sprite : {"item_ak47_epic", "item_major_backpack_epic", "item_major_helmet_epic",
                               "item_major_armor_epic", "item_major_boot_epic"}) {
        bool shown = false;
        const std::vector<Uint32> pixels = bench.Paint(96, 96, [&] {
            shown = art->Icon(painter, sprite, SDL_FRect{0, 0, 96, 96}, SDL_Color{235, 235, 242, 255});
        });
        ASSERT_TRUE(shown) << sprite;
        EXPECT_GT(OfRarity(pixels, Rarity::EPIC), 300) << sprite;
        // Every sprite in the list is of one rarity, so the card's colour cannot account for a
        // difference; each piece is compared with all those drawn before it.
        for (const auto& before : drawn)
            EXPECT_GT(Differing(before, pixels), 300) << sprite;
        drawn.push_back(pixels);
    }
}

}  // namespace
