#!/usr/bin/env python3
"""Writes the ten arenas, the per-level wave spawners and the zombie bodies under assets/templates.

Run from the repository root after changing a number here; the JSON files are the content the game
loads, this script only keeps their numbers consistent (arena size and obstacle count rise with the
level, wave budgets rise within and across levels, every zombie kind appears by level 6).
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "templates")

# Zombie kinds: template name, cost in wave budget units, body radius and height (m), walking speed
# of the locomotion clip (m/s), mass (kg), level of first appearance.
KINDS = [
    ("stupid_zombie", 1, 0.45, 1.8, 1.6, 70, 1),
    ("acceleration_zombie", 2, 0.4, 1.7, 2.4, 60, 2),
    ("poison_zombie", 3, 0.5, 1.8, 1.4, 80, 3),
    ("explosion_zombie", 3, 0.55, 1.6, 2.0, 75, 4),
    ("soldier_zombie", 4, 0.45, 1.9, 1.5, 80, 5),
    ("giant_zombie", 6, 0.9, 3.2, 1.1, 250, 6),
]
WAVES_PER_LEVEL = [2, 2, 3, 3, 4, 4, 5, 5, 6, 6]
CAP = 70  # living zombies at most, so no pool needs more copies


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
    kinds = [k for k in KINDS if k[6] <= level]
    base = 6 + 4 * (level - 1)
    out = []
    for k in range(WAVES_PER_LEVEL[level - 1]):
        # Newer kinds join from the second wave of the level that introduces them.
        allowed = [kd for kd in kinds if kd[6] < level or k > 0 or level == 1]
        out.append({
            "waveValue": base + k * (2 + level),
            "waveWaitingTime": 3.0 if k == 0 else 4.0,
            "waveRate": round(0.5 + 0.1 * level, 2),
            "enemies": [{"enemyPrefab": "templates/zombies/%s.json" % kd[0], "cost": kd[1]} for kd in allowed],
        })
    return out


def pools(level):
    sizes = {}
    for w in waves(level):
        for e in w["enemies"]:
            n = min(CAP, w["waveValue"] // e["cost"] + 1)
            sizes[e["enemyPrefab"]] = max(sizes.get(e["enemyPrefab"], 0), n)
    return sizes


# Behaviour components of the kinds that have one so far; the others are bodies only.
BEHAVIOUR = {
    "stupid_zombie": [{"type": "AIStupidZombie", "config": {"_damageLayer": ["Player"], "damagePercentage": 10}}],
}


def zombie(kind):
    name, cost, radius, height, speed, mass, _ = kind
    return {
        "name": "".join(p.capitalize() for p in name.split("_")),
        "layer": "Enemy",
        "tag": "Enemy",
        "transform": {"position": [0, 0.05, 0]},
        "components": [
            {"type": "CapsuleCollider", "config": {"radius": radius, "height": height, "center": [0, height / 2, 0]}},
            {"type": "SphereCollider", "config": {"radius": radius + 0.25, "center": [0, height / 2, 0],
                                                  "isTrigger": True}},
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
        ] + BEHAVIOUR.get(name, []),
    }


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    for kind in KINDS:
        write("zombies/%s.json" % kind[0], zombie(kind))
    for level in range(1, 11):
        write("arenas/arena_%02d.json" % level, arena(level))
        write("levels/level_%02d_waves.json" % level, {
            "name": "Waves",
            "children": [
                {"name": "AIManager", "components": [{"type": "AIManager"}]},
                {"name": "WaveSpawner", "components": [{"type": "WaveSpawnerManager",
                                                        "config": {"waves": waves(level)}}]},
            ],
        })
    for level in range(1, 11):
        print("level %02d pools:" % level, json.dumps(
            [{"prefab": p, "poolSize": n} for p, n in sorted(pools(level).items())]))


if __name__ == "__main__":
    main()
