/*
 * Makes the interface's icons, panels and shadows from formulas instead of image files. A shape
 * function gives, for a point of the icon's square, the distance to the outline and a shade;
 * Rasterise samples it into a grey picture, which is coloured by the tint at drawing time.
 * FindIcon maps a sprite name to its shape, and Texture rasterises a name on first request and
 * keeps the result. Panel and Icon are the drawing entries: Panel stretches a small rounded square
 * through NineSlice, Icon draws a shape centred in its rectangle and puts a card from Panel behind
 * item pictures.
 */
#include "app/client/UiArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"

namespace client {

namespace {

// Signed distances in the icon's square, [-1, 1] on both axes, y down; negative inside.
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
float Box(float x, float y, float cx, float cy, float hx, float hy, float round = 0.0f) {
    const float dx = std::abs(x - cx) - hx + round, dy = std::abs(y - cy) - hy + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}
// A line with round ends of radius `r`. `t` is the nearest point's place along the line, clamped
// so that points past an end measure to that end. The two ends must differ, or the division is by
// zero.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}
// A convex polygon by its corners (clockwise on screen): the largest distance to an edge line.
float Polygon(float x, float y, std::initializer_list<std::pair<float, float>> corners) {
    float d = -1e9f;
    const auto* c = corners.begin();
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto [ax, ay] = c[i];
        const auto [bx, by] = c[(i + 1) % n];
        const float ex = bx - ax, ey = by - ay;
        const float len = std::hypot(ex, ey);
        // The cross product with the edge, over its length, is the signed distance to that edge's
        // line. With y down, a top edge running right gives -(y - ay), negative below it, which is
        // inside. Listing the corners the other way round flips the sign, and a repeated corner
        // would divide by zero.
        d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
    }
    return d;
}
// A point is inside the union when it is inside either shape, so the smaller distance wins.
float Union(float a, float b) {
    return std::min(a, b);
}
// Negating `b` swaps its inside and outside, so what remains is the part of `a` that is not in
// `b`.
float Cut(float a, float b) {
    return std::max(a, -b);
}

struct Shape {
    float distance;  // the outline
    float shade;     // 0..1 inside, before the light from above
};
using IconFn = std::function<Shape(float, float)>;

Shape Plain(float d) {
    return {d, 1.0f};
}

// The rarity an item picture's name ends in ("item_uzi_epic"), if any.
std::optional<game::Rarity> ItemRarity(const std::string& sprite) {
    static const std::pair<const char*, game::Rarity> kSuffixes[] = {{"_common", game::Rarity::COMMON},
                                                                     {"_rare", game::Rarity::RARE},
                                                                     {"_epic", game::Rarity::EPIC},
                                                                     {"_mythical", game::Rarity::MYTHICAL},
                                                                     {"_legendary", game::Rarity::LEGENDARY}};
    for (const auto& [suffix, rarity] : kSuffixes) {
        const std::string s(suffix);
        // The name must be longer than the suffix, so a bare "_epic" has no rarity.
        if (sprite.size() > s.size() && sprite.compare(sprite.size() - s.size(), s.size(), s) == 0)
            return rarity;
    }
    return std::nullopt;
}

// ----- equipment and turrets -----

// A gun side-on, muzzle to the right: receiver, barrel, grip, and by kind a magazine, a stock, a
// drum or a wide bore.
struct GunSpec {
    // The fields are in receiver units, before the zoom that Gun applies.
    float body;    // the receiver's half length
    float barrel;  // how far the barrel reaches right of it
    float thick;   // the receiver's half height
    bool stock, magazine, wide;
};
Shape Gun(float x, float y, const GunSpec& g) {
    // Guns are long and thin: drawn a quarter larger so they fill the square as the other pieces do.
    constexpr float kZoom = 1.25f;
    // Shrinking the coordinates enlarges the shape. The distance is multiplied by the same factor
    // on return, otherwise Rasterise would measure the outline and the smooth edge too thin.
    x /= kZoom;
    y /= kZoom;
    // The receiver's back end, from which the grip and stock are placed. For the pistol (body 0.3)
    // it is -0.4 and the front end is 0.2, where the barrel starts and runs to 0.4.
    const float left = -0.1f - g.body;
    const float receiver = Box(x, y, -0.1f, -0.15f, g.body, g.thick, 0.05f);
    const float barrel = Box(x, y, -0.1f + g.body + g.barrel * 0.5f, -0.15f - g.thick * 0.3f, g.barrel * 0.5f,
                             g.wide ? g.thick * 0.9f : 0.07f, 0.02f);
    const float grip = Polygon(
        x, y, {{left + 0.15f, -0.15f}, {left + 0.42f, -0.15f}, {left + 0.32f, 0.55f}, {left + 0.05f, 0.55f}});
    float d = Union(Union(receiver, barrel), grip);
    if (g.magazine)
        d = Union(d, Box(x, y, -0.1f + g.body * 0.35f, 0.2f, 0.1f, 0.26f, 0.04f));
    if (g.stock)
        d = Union(d, Polygon(x, y,
                             {{left - 0.45f, -0.25f},
                              {left + 0.02f, -0.25f},
                              {left + 0.02f, 0.0f},
                              {left - 0.45f, 0.22f}}));
    // Only the part of the barrel outside the receiver is darkened, so the receiver keeps one
    // shade where they overlap.
    const bool metal = barrel < 0 && receiver > 0;
    return Shape{d * kZoom, metal ? 0.7f : 1.0f};
}

Shape Helmet(float x, float y) {
    // Taking the larger of the circle and y - 0.25 keeps only what lies above y 0.25, since y runs
    // down: a half disc standing on the brim.
    const float dome = std::max(Circle(x, y, 0, 0.25f, 0.78f), y - 0.25f);
    const float brim = Box(x, y, 0, 0.3f, 0.95f, 0.1f, 0.05f);
    const bool band = std::abs(y - 0.02f) < 0.07f;
    return Shape{Union(dome, brim), brim < 0 ? 0.75f : (band ? 0.85f : 1.0f)};
}

Shape Armor(float x, float y) {
    const float body = Polygon(
        x, y,
        {{-0.55f, -0.8f}, {0.55f, -0.8f}, {0.85f, -0.4f}, {0.62f, 0.85f}, {-0.62f, 0.85f}, {-0.85f, -0.4f}});
    // The notch starts at y -0.9, above the body's top at -0.8, so the cut opens the top edge
    // fully.
    const float neck = Polygon(x, y, {{-0.26f, -0.9f}, {0.26f, -0.9f}, {0.0f, -0.4f}});
    // Two chest plates, mirrored by abs(x), with a darker strip 0.12 wide between them.
    const bool plate = std::abs(x) > 0.06f && y > -0.3f && y < 0.55f && std::abs(x) < 0.5f;
    return Shape{Cut(body, neck), plate ? 1.0f : 0.8f};
}

Shape Boot(float x, float y) {
    const float shaft = Box(x, y, -0.22f, -0.2f, 0.32f, 0.6f, 0.08f);
    const float foot = Box(x, y, 0.12f, 0.55f, 0.66f, 0.25f, 0.18f);
    // The foot reaches down to y 0.8, so the darker sole is its lowest 0.15.
    return Shape{Union(shaft, foot), y > 0.65f ? 0.65f : 1.0f};
}

Shape Backpack(float x, float y) {
    const float body = Box(x, y, 0, 0.18f, 0.62f, 0.68f, 0.22f);
    // The absolute value of a circle's distance less 0.08 is a ring 0.16 wide, a form used for
    // other icons too. It is cut off below y -0.45, a little under the body's top at -0.5, so the
    // handle's ends join the body without a gap.
    const float handle = std::max(std::abs(Circle(x, y, 0, -0.5f, 0.3f)) - 0.08f, y + 0.45f);
    const float pocket = Box(x, y, 0, 0.45f, 0.42f, 0.24f, 0.1f);
    return Shape{Union(body, handle), pocket < 0 ? 0.78f : 1.0f};
}

// A turret on its base, firing right.
Shape Turret(float x, float y, char kind) {
    const float base = Polygon(x, y, {{-0.55f, 0.5f}, {0.55f, 0.5f}, {0.75f, 0.9f}, {-0.75f, 0.9f}});
    const float post = Box(x, y, 0, 0.35f, 0.16f, 0.2f);
    float head = Box(x, y, -0.1f, -0.05f, 0.45f, 0.3f, 0.12f);
    // A huge distance stands for no gun: it loses in Union and is not below 0 in the shade test.
    // The rocket pod leaves it so.
    float gun = 1e9f;
    switch (kind) {
        case 'm':  // machine gun: two barrels
            gun = Union(Box(x, y, 0.6f, -0.16f, 0.3f, 0.06f), Box(x, y, 0.6f, 0.06f, 0.3f, 0.06f));
            break;
        case 't':  // tesla: a coil ball on a mast
            // The usual head is replaced, not added to, and the ring around the ball leaves a gap
            // of 0.08 between them.
            head = Union(Box(x, y, 0, -0.05f, 0.12f, 0.3f), Circle(x, y, 0, -0.5f, 0.32f));
            gun = std::abs(Circle(x, y, 0, -0.5f, 0.44f)) - 0.04f;
            break;
        case 'r':  // rocket pod: a block with tubes
            // The tubes are real holes: what lies behind the icon shows through them.
            head = Cut(Box(x, y, 0.05f, -0.1f, 0.55f, 0.38f, 0.08f),
                       Union(Circle(x, y, 0.3f, -0.25f, 0.1f), Circle(x, y, 0.3f, 0.05f, 0.1f)));
            break;
        case 'f':  // flame thrower: a widening nozzle and a tank
            gun = Union(Polygon(x, y, {{0.3f, -0.14f}, {0.9f, -0.28f}, {0.9f, 0.12f}, {0.3f, 0.02f}}),
                        Circle(x, y, -0.45f, -0.45f, 0.2f));
            break;
        // The table passes 'l' for this one, but any letter without a case of its own ends here as
        // well.
        default:  // lazer: a long thin barrel with a lens
            gun = Union(Box(x, y, 0.55f, -0.05f, 0.4f, 0.04f), Circle(x, y, 0.95f, -0.05f, 0.08f));
            break;
    }
    const float d = Union(Union(base, post), Union(head, gun));
    // The base is tested first, so it keeps its shade where a gun would overlap it.
    return Shape{d, base < 0 ? 0.7f : (gun < 0 ? 0.85f : 1.0f)};
}

// The pointer leads into a table that is not changed after it is built, so it stays valid.
const GunSpec* GunOf(const std::string& name) {
    static const std::map<std::string, GunSpec> kGuns = {
        {"pistol", {0.3f, 0.2f, 0.17f, false, false, false}},
        {"uzi", {0.32f, 0.25f, 0.17f, false, true, false}},
        {"shotgun", {0.4f, 0.5f, 0.13f, true, false, true}},
        {"ak47", {0.35f, 0.45f, 0.14f, true, true, false}},
        {"machine_gun", {0.42f, 0.4f, 0.18f, true, true, false}},
        {"rocket_gun", {0.45f, 0.3f, 0.22f, false, false, true}},
        {"flame_gun", {0.35f, 0.4f, 0.16f, false, true, true}},
        {"tesla_gun", {0.38f, 0.3f, 0.2f, false, false, false}},
        {"lazer_gun", {0.4f, 0.5f, 0.12f, true, false, false}},
    };
    const auto it = kGuns.find(name);
    return it == kGuns.end() ? nullptr : &it->second;
}

// The shape of an equipment sprite: the slot icons ("slot_helmet"), the empty slots
// ("slot_empty_helmet") and the items' pictures ("item_major_helmet_epic", "item_uzi_rare").
std::optional<IconFn> EquipmentShape(const std::string& sprite) {
    // What is left of the sprite name after its prefix and, for items, its rarity: "item_uzi_epic"
    // has its last underscore at 8, so 3 letters from position 5 give "uzi". "slot_empty_" has to
    // be tested before "slot_", which it also starts with; otherwise "slot_empty_weapon" would
    // become "empty_weapon" and find no shape.
    std::string name;
    if (sprite.rfind("slot_empty_", 0) == 0)
        name = sprite.substr(11);
    else if (sprite.rfind("slot_", 0) == 0)
        name = sprite.substr(5);
    else if (sprite.rfind("item_", 0) == 0 && ItemRarity(sprite))
        name = sprite.substr(5, sprite.rfind('_') - 5);
    else
        return std::nullopt;
    // Armour pieces are matched by their ending because item names put more in front, as in
    // "major_helmet". Guns need the full name.
    auto endsWith = [&](const char* tail) {
        const std::string t(tail);
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    if (endsWith("helmet"))
        return IconFn(Helmet);
    if (endsWith("armor"))
        return IconFn(Armor);
    if (endsWith("boot"))
        return IconFn(Boot);
    if (endsWith("backpack"))
        return IconFn(Backpack);
    // The weapon slot's icon names no particular gun, so the ak47's shape stands for it.
    if (name == "weapon")
        name = "ak47";
    // The spec is copied into the function, which therefore does not depend on the table entry.
    if (const GunSpec* gun = GunOf(name))
        return IconFn([g = *gun](float x, float y) { return Gun(x, y, g); });
    return std::nullopt;
}

const std::map<std::string, IconFn>& Icons() {
    // Built on the first call and constant afterwards, so FindIcon can hand out pointers to its
    // entries. A new icon needs only a line here, with its shape kept inside the square from -1 to
    // 1, as what goes beyond is not sampled.
    static const std::map<std::string, IconFn> kIcons = {
        {"icon_coin",
         [](float x, float y) {
             const float ring = std::abs(Circle(x, y, 0, 0, 0.62f)) - 0.05f;
             const float mark = Box(x, y, 0, 0, 0.1f, 0.36f, 0.08f);
             return Shape{Circle(x, y, 0, 0, 0.9f), ring < 0 || mark < 0 ? 0.72f : 1.0f};
         }},
        {"icon_gem",
         [](float x, float y) {
             const float d = Polygon(
                 x, y, {{-0.45f, -0.7f}, {0.45f, -0.7f}, {0.9f, -0.25f}, {0.0f, 0.9f}, {-0.9f, -0.25f}});
             // Facets: the crown lighter, the left side lit, the right in shade.
             const float shade = y < -0.25f ? 1.0f : (x < 0 ? 0.9f : 0.68f);
             return Shape{d, shade};
         }},
        {"key_empty",
         [](float x, float y) {
             const float bow = Cut(Circle(x, y, -0.45f, 0, 0.42f), Circle(x, y, -0.45f, 0, 0.18f));
             const float shaft = Box(x, y, 0.35f, 0, 0.5f, 0.11f);
             const float teeth =
                 Union(Box(x, y, 0.65f, 0.22f, 0.08f, 0.14f), Box(x, y, 0.42f, 0.2f, 0.07f, 0.12f));
             return Plain(Union(bow, Union(shaft, teeth)));
         }},
        {"icon_blueprint",
         [](float x, float y) {
             // Ruled lines repeat every 0.36 down the card, with one vertical line at x -0.2.
             // Adding 2 before fmod keeps its argument positive over the whole square; with a
             // negative one the remainder would be negative and the upper lines would be lost.
             const float card = Box(x, y, 0, 0, 0.72f, 0.88f, 0.12f);
             const bool line =
                 (std::abs(std::fmod(y + 2.0f, 0.36f) - 0.18f) < 0.03f && std::abs(x) < 0.55f) ||
                 std::abs(x + 0.2f) < 0.03f;
             return Shape{card, line ? 1.0f : 0.78f};
         }},
        {"icon_setting",
         [](float x, float y) {
             // cos(8a) peaks eight times in a turn, giving eight teeth of radius 0.9 with gaps at
             // 0.68. The threshold of 0.2 makes the teeth a little narrower than the gaps.
             const float a = std::atan2(y, x);
             const float teeth = std::cos(a * 8.0f) > 0.2f ? 0.9f : 0.68f;
             return Plain(Cut(std::hypot(x, y) - teeth, Circle(x, y, 0, 0, 0.3f)));
         }},
        {"icon_pause",
         [](float x, float y) {
             return Plain(
                 Union(Box(x, y, -0.32f, 0, 0.17f, 0.72f, 0.08f), Box(x, y, 0.32f, 0, 0.17f, 0.72f, 0.08f)));
         }},
        {"icon_close",
         [](float x, float y) {
             return Plain(Union(Segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.16f),
                                Segment(x, y, -0.6f, 0.6f, 0.6f, -0.6f, 0.16f)));
         }},
        {"icon_home",
         [](float x, float y) {
             const float roof = Polygon(x, y, {{0.0f, -0.9f}, {0.9f, -0.05f}, {-0.9f, -0.05f}});
             // The door reaches y 0.9, past the wall's lower edge at 0.88, so it is open at the
             // bottom. It is cut before the roof is added and so leaves the roof whole.
             const float house = Cut(Box(x, y, 0, 0.4f, 0.6f, 0.48f), Box(x, y, 0, 0.55f, 0.16f, 0.35f));
             return Plain(Union(roof, house));
         }},
        {"icon_video",
         [](float x, float y) {
             const float body = Box(x, y, -0.15f, 0, 0.65f, 0.5f, 0.14f);
             const float lens =
                 Polygon(x, y, {{0.5f, -0.15f}, {0.95f, -0.45f}, {0.95f, 0.45f}, {0.5f, 0.15f}});
             const float play = Polygon(x, y, {{-0.38f, -0.28f}, {0.14f, 0.0f}, {-0.38f, 0.28f}});
             return Plain(Cut(Union(body, lens), play));
         }},
        {"icon_lock",
         [](float x, float y) {
             // The arch is cut at y -0.1, just inside the body's top at -0.13, so the two join.
             const float shackle = std::max(std::abs(Circle(x, y, 0, -0.25f, 0.42f)) - 0.12f, y - (-0.1f));
             const float body = Box(x, y, 0, 0.35f, 0.62f, 0.48f, 0.1f);
             const float hole = Union(Circle(x, y, 0, 0.28f, 0.12f), Box(x, y, 0, 0.45f, 0.05f, 0.16f));
             return Plain(Cut(Union(shackle, body), hole));
         }},
        {"icon_wheel",
         [](float x, float y) {
             const float rim = std::abs(Circle(x, y, 0, 0.05f, 0.78f)) - 0.1f;
             const float a = std::atan2(y - 0.05f, x);
             // sin(3a) is zero in six directions, which gives six spokes. Multiplying by the
             // distance from the centre keeps their width about even along their length, and
             // within 0.07 of the centre the value is below 0 whatever the angle, which makes a
             // small hub.
             const float spokes = std::abs(std::sin(a * 3.0f)) * std::hypot(x, y - 0.05f) - 0.07f;
             // The spokes would run on without end; they stop at 0.75, under the rim, which covers
             // 0.68 to 0.88.
             const float inner = std::max(spokes, Circle(x, y, 0, 0.05f, 0.75f));
             const float pointer = Polygon(x, y, {{-0.18f, -0.98f}, {0.18f, -0.98f}, {0.0f, -0.66f}});
             return Plain(Union(Union(rim, inner), pointer));
         }},
        {"icon_shop",
         [](float x, float y) {
             const float bag =
                 Polygon(x, y, {{-0.62f, -0.3f}, {0.62f, -0.3f}, {0.75f, 0.85f}, {-0.75f, 0.85f}});
             // Only the upper half of the ring is kept; its ends rest on the bag's top edge at y
             // -0.3.
             const float handle = std::max(std::abs(Circle(x, y, 0, -0.3f, 0.35f)) - 0.08f, y + 0.3f);
             return Plain(Union(bag, handle));
         }},
        {"tut_hand",
         [](float x, float y) {
             // A pointing hand: palm, raised finger, folded knuckles.
             const float palm = Box(x, y, 0.05f, 0.45f, 0.45f, 0.4f, 0.22f);
             const float finger = Box(x, y, -0.2f, -0.35f, 0.13f, 0.5f, 0.13f);
             const float thumb = Segment(x, y, -0.45f, 0.35f, -0.75f, 0.05f, 0.13f);
             return Shape{Union(Union(palm, finger), thumb), 1.0f};
         }},
        {"circle", [](float x, float y) { return Plain(Circle(x, y, 0, 0, 0.96f)); }},
        {"icon_turret_machine", [](float x, float y) { return Turret(x, y, 'm'); }},
        {"icon_turret_tesla", [](float x, float y) { return Turret(x, y, 't'); }},
        {"icon_turret_rocket", [](float x, float y) { return Turret(x, y, 'r'); }},
        {"icon_turret_flame", [](float x, float y) { return Turret(x, y, 'f'); }},
        {"icon_turret_lazer", [](float x, float y) { return Turret(x, y, 'l'); }},
        {"arrow_upgrade",
         [](float x, float y) {
             return Plain(Union(Polygon(x, y, {{0.0f, -0.9f}, {0.75f, -0.05f}, {-0.75f, -0.05f}}),
                                Box(x, y, 0, 0.35f, 0.3f, 0.5f)));
         }},
    };
    return kIcons;
}

// Looks in the fixed icons first, then among the equipment shapes, and last by the beginning of
// the name. Null means the name has no shape. The returned pointer stays good, as neither map
// drops entries and a std::map does not move them when it grows.
const IconFn* FindIcon(const std::string& sprite) {
    const auto& icons = Icons();
    auto it = icons.find(sprite);
    if (it == icons.end()) {
        // Equipment shapes are made on first use and kept, one per sprite.
        static std::map<std::string, IconFn> equipment;
        if (auto found = equipment.find(sprite); found != equipment.end())
            return &found->second;
        // Only names that do have a shape are kept; others are parsed again on each call.
        if (std::optional<IconFn> shape = EquipmentShape(sprite))
            return &equipment.emplace(sprite, std::move(*shape)).first->second;
    }
    // Names that merely start with "icon_blueprint" share one card, and below, those starting with
    // "key" share one key. An exact match has already been taken by this point.
    if (it == icons.end() && sprite.rfind("icon_blueprint", 0) == 0)
        it = icons.find("icon_blueprint");
    if (it == icons.end() && sprite.rfind("key", 0) == 0)
        it = icons.find("key_empty");
    return it == icons.end() ? nullptr : &it->second;
}

// Pixels of a shape: grey, lit from above, with a darker outline and anti-aliased edges.
std::unique_ptr<PaintTexture> Rasterise(int size, const std::function<Shape(float, float)>& shape,
                                        float units, bool soft) {
    // `units` has two meanings: for a hard shape it is the outline's width in pixels, for a soft
    // one it is how steeply the alpha falls with distance in the icon's square.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    for (int py = 0; py < size; ++py) {
        // Rows are stepped by the surface's pitch, which is in bytes and may be more than size *
        // 4.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch);
        for (int px = 0; px < size; ++px) {
            // Samples are taken at pixel centres, so the picture is symmetric: with 96 pixels the
            // first is at about -0.99 and the last at about 0.99.
            const float x = (static_cast<float>(px) + 0.5f) / size * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / size * 2.0f - 1.0f;
            const Shape sh = shape(x, y);
            // The square is 2 units wide, so one unit is half the size: at 96 pixels a distance of
            // -0.05 is 2.4 pixels inside.
            const float pixels = sh.distance * size * 0.5f;  // distance in pixels
            float alpha, lum;
            if (soft) {
                // With `units` at 6 the alpha goes from full at 0.083 inside the outline to
                // nothing at 0.083 outside; the next line eases both ends of that ramp. The colour
                // is black, since this mode serves for shadows.
                alpha = std::clamp(0.5f - sh.distance * units, 0.0f, 1.0f);
                alpha = alpha * alpha * (3.0f - 2.0f * alpha);
                lum = 0.0f;
            } else {
                // The alpha ramp is one pixel wide and centred on the outline, which smooths the
                // edge.
                alpha = std::clamp(0.5f - pixels, 0.0f, 1.0f);
                // Full light at the top, falling to 0.78 at the bottom.
                const float light = 1.0f - 0.22f * (y * 0.5f + 0.5f);
                // The rim takes a fixed mid grey whatever the shape's shade, so the outline is
                // even all round.
                const bool edge = pixels > -units;
                lum = edge ? 0.5f : sh.shade * light;
            }
            const Uint8 a = static_cast<Uint8>(alpha * 255.0f),
                        l = static_cast<Uint8>(std::clamp(lum, 0.0f, 1.0f) * 255.0f);
            // Alpha goes in the top byte and the same grey in the three colours, so a tint alone
            // decides the hue.
            row[px] = (static_cast<Uint32>(a) << 24) | (static_cast<Uint32>(l) << 16) |
                      (static_cast<Uint32>(l) << 8) | l;
        }
    }
    std::unique_ptr<PaintTexture> t = PaintTexture::FromSurface(s);
    // The surface is still ours after the conversion and is freed whether or not that gave a
    // texture.
    SDL_FreeSurface(s);
    return t;
}

constexpr int kPanelSize = 64;         // the nine-slice image
constexpr float kPanelCorner = 20.0f;  // its corners, pixels

}  // namespace

bool UiArt::HasIcon(const std::string& sprite) {
    return FindIcon(sprite) != nullptr;
}

const PaintTexture* UiArt::Texture(const std::string& name) {
    if (auto it = m_textures.find(name); it != m_textures.end())
        return it->second.get();
    std::unique_ptr<PaintTexture> t;
    // The corner in units of the square: 20 of 32 pixels is 0.625.
    const float corner = kPanelCorner / (kPanelSize * 0.5f);
    auto rounded = [corner](float x, float y) { return Shape{Box(x, y, 0, 0, 1.0f, 1.0f, corner), 1.0f}; };
    if (name == "#panel") {
        t = Rasterise(kPanelSize, rounded, 2.0f, false);
    } else if (name == "#shadow") {
        // Softer and a little inside the panel's outline: the panel hides all but its lower edge.
        t = Rasterise(
            kPanelSize,
            [corner](float x, float y) {
                // The shadow's outline is at 0.86 and its fade ends near 0.94, so it has vanished
                // before the picture's border and shows no hard edge.
                return Shape{Box(x, y, 0, 0, 0.86f, 0.86f, corner * 0.8f), 1.0f};
            },
            6.0f, true);
    } else if (const IconFn* icon = FindIcon(name)) {
        t = Rasterise(96, *icon, 3.5f, false);
    }
    // A null result is stored as well, so an unknown name or a failed conversion is not tried
    // again.
    return (m_textures[name] = std::move(t)).get();
}

void UiArt::NineSlice(Painter& painter, const PaintTexture& t, const SDL_FRect& rect, float radius,
                      SDL_Color tint) {
    const float c = kPanelCorner;
    const float s = kPanelSize;
    // Corners may take at most half of the shorter side: a 40 by 60 rectangle asked for radius 30
    // gets 20.
    const float rad = std::min({radius, rect.w * 0.5f, rect.h * 0.5f});
    // The cuts in the picture are at 0, 20, 44 and 64. Corners are scaled evenly to the wanted
    // radius, give or take the rounding, while the 24 pixels between them stretch to fill the
    // rest.
    const float sx[4] = {0, c, s - c, s};
    // Whole pixels, so the slices meet without a seam.
    const float x0 = std::round(rect.x), y0 = std::round(rect.y);
    const float x1 = std::round(rect.x + rect.w), y1 = std::round(rect.y + rect.h);
    // Limited again because rounding the edges may have made the rectangle narrower than the one
    // the radius was fitted to.
    const float rx = std::round(std::min(rad, (x1 - x0) * 0.5f)),
                ry = std::round(std::min(rad, (y1 - y0) * 0.5f));
    const float dx[4] = {x0, x0 + rx, x1 - rx, x1};
    const float dy[4] = {y0, y0 + ry, y1 - ry, y1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Slices without area are left out: the middle ones when two corners fill the side,
            // the corners when the radius is 0.
            if (dx[i + 1] - dx[i] <= 0.0f || dy[j + 1] - dy[j] <= 0.0f)
                continue;
            const SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sx[j]),
                               static_cast<int>(sx[i + 1] - sx[i]), static_cast<int>(sx[j + 1] - sx[j])};
            const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            painter.Copy(t, &src, dst, tint);
        }
    }
}

void UiArt::Panel(Painter& painter, const SDL_FRect& rect, SDL_Color c, float radius, bool shadow) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || c.a == 0)
        return;
    if (shadow) {
        if (const PaintTexture* t = Texture("#shadow")) {
            // The drop follows the radius between 2 and 8 pixels: radius 12 gives 4.2. The
            // shadow's rectangle then ends 1.4 drops below the panel and 0.3 drops out at each
            // side.
            const float drop = std::clamp(radius * 0.35f, 2.0f, 8.0f);
            NineSlice(
                painter, *t,
                SDL_FRect{rect.x - drop * 0.3f, rect.y + drop, rect.w + drop * 0.6f, rect.h + drop * 0.4f},
                radius + drop, SDL_Color{0, 0, 0, static_cast<Uint8>(c.a * 0.45f)});
        }
    }
    const PaintTexture* t = Texture("#panel");
    // Without the picture the panel is still drawn, with square corners.
    if (!t) {
        painter.FillRect(rect, c);
        return;
    }
    NineSlice(painter, *t, rect, radius, c);
}

bool UiArt::IsPicture(const std::string& sprite) {
    return sprite.rfind("item_", 0) == 0 && ItemRarity(sprite) && FindIcon(sprite) != nullptr;
}

// Returns false before drawing anything when the sprite has no shape or no texture, so the caller
// can draw something else in its place.
bool UiArt::Icon(Painter& painter, const std::string& sprite, const SDL_FRect& rect, SDL_Color c) {
    if (!FindIcon(sprite))
        return false;
    const PaintTexture* t = Texture(sprite);
    if (!t)
        return false;
    // Square, centred in the image's rectangle.
    float side = std::min(rect.w, rect.h);
    if (IsPicture(sprite)) {
        // An item's picture: the card of the image's colour, the item's shape on it in the colour
        // of its rarity (a mid grey while the rarity table is not loaded).
        Panel(painter, rect, c, side * 0.16f, false);
        const game::UiEquipmentSystemBrain* brain = game::UiEquipmentSystemBrain::Instance();
        const glm::vec4 rarity = brain && brain->RarityEffect()
                                     ? game::RarityColour(brain->RarityEffect(), *ItemRarity(sprite))
                                     : glm::vec4(0.45f, 0.45f, 0.48f, 1.0f);
        auto mix = [](Uint8 tint, float by) {
            return static_cast<Uint8>(std::clamp(static_cast<float>(tint) * by, 0.0f, 255.0f));
        };
        // The image's colour is multiplied by the rarity's: 200 by 0.45 gives 90. Alpha stays the
        // image's own, so a faded image fades the item along with its card. The card had to be
        // drawn before this, both to lie underneath and to get the unmixed colour.
        c = {mix(c.r, rarity.r), mix(c.g, rarity.g), mix(c.b, rarity.b), c.a};
        // Leaves the card visible around the item: a side of 100 becomes 78, with 11 on each side.
        side *= 0.78f;
    }
    const SDL_FRect dst{rect.x + (rect.w - side) * 0.5f, rect.y + (rect.h - side) * 0.5f, side, side};
    painter.Copy(*t, nullptr, dst, c);
    return true;
}

}  // namespace client
