#!/usr/bin/env python3
"""Writes the ten arenas, the per-level wave spawners and the zombie bodies under assets/templates,
and the zombie pools of the level scenes under assets/scenes.

Run it after changing a number here; the JSON files are the content the game loads, this script
only keeps their numbers consistent (arena size and obstacle count rise with the level, wave budgets
rise within a level, later levels are denser and tougher rather than longer, every zombie kind
appears by level 6, each level's zombie pools hold the most of each kind its waves can field).

The level scenes are written by hand apart from their zombie pools: the script reads each scene,
replaces the zombie entries of its PoolManager and leaves everything else as it is.

    make_arenas_and_waves.py             rewrites the content in the repository
    make_arenas_and_waves.py --out DIR   writes the same files under DIR instead (DIR/templates,
                                         DIR/scenes), reading the hand-written scenes from the
                                         repository; the test suite compares them with the
                                         committed ones
"""
import argparse
import json
import math
import os
import random

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
ZOMBIES = "templates/zombies/"

# Zombie kinds: template name, cost in wave budget units, body radius and height (m), walking speed
# of the locomotion clip at playback speed 1 (m/s), mass (kg), level of first appearance. The
# acceleration zombie plays the plain zombie's clip at its movingSpeed (see KIND_PARTS).
KINDS = [
    ("stupid_zombie", 1, 0.45, 1.8, 1.6, 70, 1),
    ("acceleration_zombie", 2, 0.4, 1.7, 1.6, 60, 2),
    ("poison_zombie", 3, 0.5, 1.8, 1.4, 80, 3),
    ("explosion_zombie", 3, 0.55, 1.6, 2.0, 75, 4),
    ("soldier_zombie", 4, 0.45, 1.9, 1.5, 80, 5),
    ("giant_zombie", 6, 0.9, 3.2, 1.1, 250, 6),
]
# Per level: waves, the budget of all its waves together, and the wave rate (two spawns are
# 1 s + 1 / rate apart). A level is a fight of one to three minutes for the bare soldier (the
# headless bot's median attempt, videos skipped, is 65 s at level 1 and stays under 170 s up to
# level 10), so later levels are not longer but denser (spawns closer together) and tougher
# (costlier kinds, see cheap): the bare soldier wins level 1 at the first try nearly always and
# level 10 about one time in five.
LEVELS = [
    (2, 15, 0.6),
    (2, 22, 0.8),
    (3, 40, 1.0),
    (3, 50, 1.2),
    (3, 60, 1.5),
    (3, 70, 1.8),
    (3, 80, 2.1),
    (4, 80, 3.5),
    (4, 85, 4.5),
    (4, 80, 6.0),
]


def cheap(level):
    """Kinds of at most this cost fill only the first wave of the level: the plain and the fast
    zombie from level 7, the poison and exploding ones too from level 9, and at level 10 the waves
    after the first are giants alone."""
    return 4 if level >= 10 else 3 if level >= 9 else 2 if level >= 7 else 0


CAP = 70  # living zombies at most, so no pool needs more copies

# The last level's giants heal nearly four times as fast: they outlast a bare soldier's pistol but not an
# equipped, upgraded one, which is what the level asks of the player. Its last wave is a little
# smaller to keep the fight within three minutes.
ELITE_GIANT = ("giant_zombie_elite", 6, 0.9, 3.2, 1.1, 250, 10)
LAST_LEVEL_LAST_WAVE = 23


def box(name, pos, size, layer):
    return {"name": name, "layer": layer, "transform": {"position": pos},
            "components": [{"type": "BoxCollider", "config": {"size": size, "navigationSource": True}}]}


def arena(level):
    half = 20 + 2 * (level - 1)  # metres from the centre to the inside of a wall
    rng = random.Random(1000 + level)
    children = [box("Floor", [0, -0.5, 0], [2 * half + 2, 1, 2 * half + 2], "Ground")]
    wall_h = 3
    for name, pos, size in [("WallNorth", [0, wall_h / 2, half + 0.5], [2 * half + 2, wall_h, 1]),
                            ("WallSouth", [0, wall_h / 2, -half - 0.5], [2 * half + 2, wall_h, 1]),
                            ("WallEast", [half + 0.5, wall_h / 2, 0], [1, wall_h, 2 * half]),
                            ("WallWest", [-half - 0.5, wall_h / 2, 0], [1, wall_h, 2 * half])]:
        children.append(box(name, pos, size, "Obstacle"))
    placed = []
    count = 2 + level
    while len(placed) < count:
        sx, sz = rng.choice([2, 3, 4]), rng.choice([2, 3, 4])
        x = rng.uniform(-half + 4, half - 4)
        z = rng.uniform(-half + 4, half - 4)
        # The soldier starts at the centre: keep 7 m clear there, and 3 m between obstacles.
        if math.hypot(x, z) < 7 + max(sx, sz):
            continue
        if any(abs(x - px) < (sx + psx) / 2 + 3 and abs(z - pz) < (sz + psz) / 2 + 3 for px, pz, psx, psz in placed):
            continue
        placed.append((x, z, sx, sz))
        h = rng.choice([1.5, 2, 2.5])
        children.append(box("Obstacle%02d" % len(placed), [round(x, 2), h / 2, round(z, 2)], [sx, h, sz], "Obstacle"))
    return {"name": "Arena%02d" % level,
            "components": [{"type": "NavMeshSurface", "config": {"agentRadius": 0.5}},
                           {"type": "LevelNavMeshBaker"}],
            "children": children}


def waves(level):
    count, budget, rate = LEVELS[level - 1]
    kinds = [k for k in KINDS if k[6] <= level]
    # Each wave a quarter of the first one's budget more than the one before.
    shares = [1 + 0.25 * k for k in range(count)]
    out = []
    for k in range(count):
        # Newer kinds join from the second wave of the level that introduces them; the cheap
        # kinds of the later levels fill only the first.
        allowed = [kd for kd in kinds if (kd[6] < level or k > 0 or level == 1) and
                   (k == 0 or kd[1] > cheap(level))]
        assert allowed, "level %d wave %d has no zombie kind" % (level, k)
        if level == 10 and k > 0:
            allowed = [ELITE_GIANT if kd[0] == "giant_zombie" else kd for kd in allowed]
        value = round(budget * shares[k] / sum(shares))
        if level == 10 and k == count - 1:
            value = LAST_LEVEL_LAST_WAVE
        out.append({
            "waveValue": value,
            "waveWaitingTime": 3.0 if k == 0 else 4.0,
            "waveRate": rate,
            "enemies": [{"enemyPrefab": ZOMBIES + "%s.json" % kd[0], "cost": kd[1]} for kd in allowed],
        })
    return out


def pools(level):
    """The zombie pools of a level, in the order of KINDS: one more copy of each kind than its
    cheapest wave can buy of it alone, at most CAP."""
    sizes = {}
    for w in waves(level):
        for e in w["enemies"]:
            n = min(CAP, w["waveValue"] // e["cost"] + 1)
            sizes[e["enemyPrefab"]] = max(sizes.get(e["enemyPrefab"], 0), n)
    order = [ZOMBIES + "%s.json" % k[0] for k in KINDS + [ELITE_GIANT]]
    return [{"prefab": p, "poolSize": sizes[p]} for p in order if p in sizes]


def with_zombie_pools(scene, level, path):
    """The level scene with the zombie entries of its PoolManager replaced by this level's pools,
    where the first of them stood (at the front when there was none)."""
    managers = [c for o in scene.get("objects", []) for c in o.get("components", [])
                if c.get("type") == "PoolManager"]
    if len(managers) != 1:
        raise SystemExit("%s: expected one PoolManager, found %d" % (path, len(managers)))
    entries = managers[0].setdefault("config", {}).setdefault("pool", [])
    zombie = [i for i, e in enumerate(entries) if str(e.get("prefab", "")).startswith(ZOMBIES)]
    at = zombie[0] if zombie else 0
    kept = [e for e in entries if not str(e.get("prefab", "")).startswith(ZOMBIES)]
    managers[0]["config"]["pool"] = kept[:at] + pools(level) + kept[at:]
    return scene


PICKUPS = "templates/pickups/"


# The blueprint pickups of the five equipment slots, one of which a killed zombie drops one time in six.
BLUEPRINTS = ["weapon", "backpack", "helmet", "armor", "boot"]


def drops(gold, coins, rate):
    config = {"goldDrop": PICKUPS + "gold.json", "amountGold": gold,
              "coinDrop": PICKUPS + "coin.json", "amountCoin": coins, "dropRate": rate}
    for slot in BLUEPRINTS:
        config[slot + "Resource"] = PICKUPS + "blueprint_%s.json" % slot
    return {"type": "DropItemModule", "config": config}


def renderer(color, radius, height):
    return {"type": "Renderer", "config": {"shape": "Capsule", "color": color,
                                           "size": [radius * 2, height, radius * 2], "offset": [0, height / 2, 0]}}


# What each kind carries beyond its body: body colour, health, drops (gold, coins, coin chance in
# percent), the components between its health and its drops, its behaviour, and its children.
# The exploding zombie draws its body as a child, so the blast can hide it.
KIND_PARTS = {
    "stupid_zombie": dict(
        color=[0.45, 0.62, 0.35, 1], health=30, drops=(1, 1, 20),
        behaviour={"type": "AIStupidZombie", "config": {"_damageLayer": ["Player"], "damagePercentage": 10}}),
    "acceleration_zombie": dict(
        color=[0.85, 0.75, 0.25, 1], health=25, drops=(1, 1, 25),
        behaviour={"type": "AIAccelerationZombie",
                   "config": {"_damageLayer": ["Player"], "damagePercentage": 5, "distanceAccel": 6,
                              "movingSpeed": 1.5}}),
    "poison_zombie": dict(
        color=[0.55, 0.3, 0.7, 1], health=45, drops=(2, 1, 30),
        behaviour={"type": "AIPoisonZombie",
                   "config": {"damage": 2, "range": 2.5, "damageLayer": ["Player"], "poisonVFX": "PoisonCloud"}},
        children=[{"name": "PoisonCloud", "transform": {"position": [0, 0.9, 0]},
                   "components": [{"type": "ParticleEffect", "config": {
                       "duration": 1.0, "startLifetime": 1.0, "loop": True, "color": [0.45, 0.85, 0.2, 0.6],
                       "startSize": 1.5}}]}]),
    "explosion_zombie": dict(
        color=None, health=35, drops=(2, 1, 30),
        extra=[{"type": "DamageArea", "config": {"AreaOfEffectDistance": 4, "playerLayer": ["Player"]}}],
        behaviour={"type": "AIExplosionZombie",
                   "config": {"BodyTransform": "Body", "ImpactVFX": "Impact", "DamageExplosion": 25,
                              "DamageLayer": ["Player"]}},
        children=[{"name": "Body", "components": [renderer([0.9, 0.4, 0.2, 1], 0.55, 1.6)]},
                  {"name": "Impact", "transform": {"position": [0, 0.9, 0]},
                   "components": [{"type": "ParticleEffect", "config": {
                       "duration": 0.6, "startLifetime": 0.8, "playOnAwake": False, "color": [1, 0.55, 0.1, 1],
                       "startSize": 2.5}}]}]),
    "soldier_zombie": dict(
        color=[0.35, 0.45, 0.6, 1], health=60, drops=(3, 2, 40),
        extra=[{"type": "DetectionModule", "config": {"HittableLayer": ["Player"], "DetectionRange": 14,
                                                      "AttackRange": 10}}],
        behaviour={"type": "AISoldierZombie", "config": {"weaponDamage": 3, "m_Weapon": "Gun"}},
        children=[{"name": "Gun", "transform": {"position": [0.35, 1.3, 0.3]},
                   "components": [
                       {"type": "Renderer", "config": {"shape": "Box", "color": [0.2, 0.2, 0.2, 1],
                                                       "size": [0.1, 0.15, 0.6], "offset": [0, 0, 0.2]}},
                       {"type": "NormalGun", "config": {
                           "aimDirection": "Gun/Muzzle", "WeaponDamage": 2, "delayBetweenShots": 1.2,
                           "bulletSpeed": 14, "Muzzle": "Gun/Muzzle",
                           "bulletPrefab": "templates/projectiles/zombie_bullet.json"}}],
                   "children": [{"name": "Muzzle", "transform": {"position": [0, 0, 0.6]}}]}]),
    "giant_zombie": dict(
        color=[0.5, 0.22, 0.2, 1], health=300, drops=(6, 3, 60),
        behaviour={"type": "AIGiantZombie",
                   "config": {"_damageLayer": ["Player"], "damagePercentage": 25, "amountRegenHealthPerSecond": 4}}),
}


KIND_PARTS["giant_zombie_elite"] = dict(
    KIND_PARTS["giant_zombie"],
    behaviour={"type": "AIGiantZombie",
               "config": {"_damageLayer": ["Player"], "damagePercentage": 25, "amountRegenHealthPerSecond": 15}})


def status_children(height):
    """The flame shown while burning, the bolt drawn to the next link of a lightning chain and the ice of a freeze."""
    middle = [0, height / 2, 0]
    return [
        {"name": "Fire", "transform": {"position": middle}, "components": [{"type": "ParticleEffect", "config": {
            "duration": 1.0, "startLifetime": 0.6, "loop": True, "playOnAwake": False, "color": [1, 0.45, 0.1, 0.8],
            "startSize": 0.6}}]},
        {"name": "Lightning", "components": [{"type": "LineRenderer", "config": {
            "width": 0.08, "color": [0.55, 0.8, 1, 1]}}]},
        {"name": "Shock", "transform": {"position": middle}, "components": [{"type": "ParticleEffect", "config": {
            "duration": 0.3, "startLifetime": 0.3, "playOnAwake": False, "color": [0.55, 0.8, 1, 1],
            "startSize": 0.5}}]},
        {"name": "Ice", "transform": {"position": middle}, "components": [{"type": "ParticleEffect", "config": {
            "duration": 1.0, "startLifetime": 1.0, "playOnAwake": False, "color": [0.6, 0.9, 1, 0.8],
            "startSize": 1.2}}]},
    ]


def zombie(kind):
    name, cost, radius, height, speed, mass, _ = kind
    parts = KIND_PARTS[name]
    # The off-screen arrow takes the body's colour.
    body_color = parts["color"] or parts["children"][0]["components"][0]["config"]["color"]
    components = [
        {"type": "CapsuleCollider", "config": {"radius": radius, "height": height, "center": [0, height / 2, 0]}},
        # The contact volume touches the soldier, not the rest of the crowd.
        {"type": "SphereCollider", "config": {"radius": radius + 0.25, "center": [0, height / 2, 0],
                                              "isTrigger": True, "excludeLayers": ["Enemy"]}},
        {"type": "Rigidbody", "config": {"mass": mass, "freezeRotationX": True, "freezeRotationZ": True}},
        {"type": "Animator", "config": {
            "applyRootMotion": True,
            "parameters": [{"name": "Crawling", "type": "Bool"}, {"name": "Idle", "type": "Bool"},
                           {"name": "Attack", "type": "Bool"}, {"name": "Die1", "type": "Trigger"},
                           {"name": "Die2", "type": "Trigger"}],
            "states": [{"name": "Walk", "length": 1.0, "rootMotionSpeed": speed},
                       {"name": "Crawl", "length": 1.0, "rootMotionSpeed": speed * 2},
                       {"name": "Idle", "length": 1.0},
                       {"name": "Attack", "length": 0.8, "rootMotionSpeed": speed * 0.5},
                       {"name": "Die1", "length": 1.2, "loop": False},
                       {"name": "Die2", "length": 1.5, "loop": False}],
            "transitions": [
                {"from": "any", "to": "Die1", "conditions": [{"parameter": "Die1"}]},
                {"from": "any", "to": "Die2", "conditions": [{"parameter": "Die2"}]},
                {"from": "Walk", "to": "Crawl", "conditions": [{"parameter": "Crawling"}]},
                {"from": "Crawl", "to": "Walk", "conditions": [{"parameter": "Crawling", "mode": "IfNot"}]},
                {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Idle"}]},
                {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Idle", "mode": "IfNot"}]},
                {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
                {"from": "Attack", "to": "Walk", "conditions": [{"parameter": "Attack", "mode": "IfNot"}]}],
            "defaultState": "Walk"}},
    ]
    if parts["color"] is not None:
        components.append(renderer(parts["color"], radius, height))
    components += [{"type": "Health", "config": {"maxHealth": parts["health"]}},
                   {"type": "Damageable", "config": {}},
                   {"type": "Burnable", "config": {"OnFire": "Fire"}},
                   {"type": "Conductable", "config": {"m_LightningLine": "Lightning", "m_Partical": "Shock"}},
                   {"type": "Frozenable", "config": {"OnFrozen": "Ice"}},
                   {"type": "OffScreenIndicator", "config": {"color": body_color}}]
    components += parts.get("extra", [])
    components += [drops(*parts["drops"]), parts["behaviour"]]
    # The minimap marker: giants stand out larger and orange.
    giant = name.startswith("giant")
    components.append({"type": "MinimapIconManager",
                       "config": {"color": [0.95, 0.55, 0.1, 1] if giant else [0.92, 0.18, 0.14, 1],
                                  "scale": 6 if giant else 4}})
    out = {
        "name": "".join(p.capitalize() for p in name.split("_")),
        "layer": "Enemy",
        "tag": "Enemy",
        "transform": {"position": [0, 0.05, 0]},
        "components": components,
    }
    out["children"] = parts.get("children", []) + status_children(height)
    return out


def write(out, rel, data):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=ASSETS, help="assets folder to write to (default: the repository's)")
    out = parser.parse_args().out
    for kind in KINDS + [ELITE_GIANT]:
        write(out, "templates/zombies/%s.json" % kind[0], zombie(kind))
    for level in range(1, 11):
        write(out, "templates/arenas/arena_%02d.json" % level, arena(level))
        write(out, "templates/levels/level_%02d_waves.json" % level, {
            "name": "Waves",
            "children": [
                {"name": "AIManager", "components": [{"type": "AIManager"}]},
                {"name": "WaveSpawner", "components": [{"type": "WaveSpawnerManager",
                                                        "config": {"waves": waves(level)}}]},
            ],
        })
    for level in range(1, 11):
        rel = "scenes/level_%02d.json" % level
        with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
            scene = json.load(f)
        write(out, rel, with_zombie_pools(scene, level, rel))


if __name__ == "__main__":
    main()
