// A zombie kind's configuration is one flat object in content, read in layers: the walking speeds,
// the death effect, the contact damage, then the kind's own fields. Every layer must be read, and
// a member no layer knows must still be refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/GameModule.h"
#include "game/enemies/AIAccelerationZombie.h"
#include "game/enemies/AIExplosionZombie.h"
#include "game/enemies/AIGiantZombie.h"
#include "game/enemies/AIPoisonZombie.h"
#include "game/enemies/AISoldierZombie.h"
#include "game/enemies/AIStupidZombie.h"

namespace {

std::shared_ptr<const void> Parse(const std::string& type, const nlohmann::json& config) {
    game::RegisterGameComponents();
    const auto* entry = engine::ComponentRegistry::Instance().Find(type);
    if (entry == nullptr)
        throw std::runtime_error("no component " + type);
    return entry->parse(config);
}

// A copy of the configuration the registry reads from `config` for the component `type`.
template <class Config>
Config Parsed(const std::string& type, const nlohmann::json& config) {
    const std::shared_ptr<const void> parsed = Parse(type, config);
    return *static_cast<const Config*>(parsed.get());
}

TEST(ZombieConfigTest, EveryLayerOfAKindIsReadFromTheOneObject) {
    // Shared layers first, then each kind's own field.
    const nlohmann::json speeds = {{"rotationSpeed", 90}, {"movingSpeed", 1.5}};
    nlohmann::json death = speeds;
    death["DeathVfx"] = "templates/effects/explosion.json";
    nlohmann::json contact = death;
    contact["_damageLayer"] = 8;
    contact["damagePercentage"] = 12;

    const auto checkSpeeds = [](const game::MobileAIConfig& c) {
        EXPECT_FLOAT_EQ(c.rotationSpeed, 90.0f);
        EXPECT_FLOAT_EQ(c.movingSpeed, 1.5f);
    };
    const auto checkDeath = [&](const game::ZombieDeathConfig& c) {
        checkSpeeds(c);
        EXPECT_EQ(c.DeathVfx.path, "templates/effects/explosion.json");
    };
    const auto checkContact = [&](const game::ContactZombieConfig& c) {
        checkDeath(c);
        EXPECT_FLOAT_EQ(c.damagePercentage, 12.0f);
        EXPECT_EQ(c._damageLayer.value, 8u);
    };

    checkContact(Parsed<game::AIStupidZombieConfig>("AIStupidZombie", contact));

    nlohmann::json accel = contact;
    accel["distanceAccel"] = 6;
    const auto a = Parsed<game::AIAccelerationZombieConfig>("AIAccelerationZombie", accel);
    checkContact(a);
    EXPECT_FLOAT_EQ(a.distanceAccel, 6.0f);

    nlohmann::json giant = contact;
    giant["amountRegenHealthPerSecond"] = 4;
    const auto g = Parsed<game::AIGiantZombieConfig>("AIGiantZombie", giant);
    checkContact(g);
    EXPECT_FLOAT_EQ(g.amountRegenHealthPerSecond, 4.0f);

    nlohmann::json poison = death;
    poison["range"] = 2.5;
    const auto p = Parsed<game::AIPoisonZombieConfig>("AIPoisonZombie", poison);
    checkDeath(p);
    EXPECT_FLOAT_EQ(p.range, 2.5f);

    nlohmann::json soldier = death;
    soldier["weaponDamage"] = 3;
    const auto s = Parsed<game::AISoldierZombieConfig>("AISoldierZombie", soldier);
    checkDeath(s);
    EXPECT_FLOAT_EQ(s.weaponDamage, 3.0f);

    nlohmann::json blast = speeds;
    blast["DamageExplosion"] = 25;
    const auto e = Parsed<game::AIExplosionZombieConfig>("AIExplosionZombie", blast);
    checkSpeeds(e);
    EXPECT_FLOAT_EQ(e.DamageExplosion, 25.0f);
}

TEST(ZombieConfigTest, AbsentMembersKeepTheirDefaultsAndUnknownOnesAreRefused) {
    const auto a = Parsed<game::AIAccelerationZombieConfig>("AIAccelerationZombie", {{"distanceAccel", 6}});
    EXPECT_FLOAT_EQ(a.movingSpeed, game::MobileAIConfig{}.movingSpeed);
    EXPECT_FLOAT_EQ(a.damagePercentage, 0.0f);

    struct Case {
        const char* type;
        const char* member;  // known to some kind, not to this one
    } cases[] = {
        {"AIStupidZombie", "distanceAccel"},
        {"AIPoisonZombie", "damagePercentage"},
        {"AIExplosionZombie", "DeathVfx"},
        {"AISoldierZombie", "movingSpeeed"},
    };
    for (const auto c : cases)
        EXPECT_THROW(Parse(c.type, {{c.member, 1}}), std::runtime_error) << c.type << " " << c.member;
}

}  // namespace
