// The per-type lists behind FindObjectsOfType must answer exactly as a walk over every component
// would: the same components, in the same order, with and without inactive ones, through adds,
// enables, activations, destruction, moves to the survive-load scene and scene unloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

namespace {

class Marked : public engine::Component {};
class MarkedChild final : public Marked {};
class Other final : public engine::Component {};
// Indexed only part-way through a run: its lists are built from scenes that already hold some.
class LateMarked final : public engine::Component {};

// The answer of a walk over every component (Component itself is never indexed).
template <class T>
std::vector<T*> Walked(const engine::SceneManager& scenes, bool includeInactive) {
    std::vector<T*> out;
    for (engine::Component* c : scenes.FindObjectsOfType<engine::Component>(includeInactive)) {
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
    }
    return out;
}

template <class T>
void ExpectSameAsWalk(const engine::SceneManager& scenes, const std::string& when) {
    ASSERT_GE(engine::ComponentIndex::SlotOf<T>(), 0);
    for (bool includeInactive : {false, true}) {
        const std::vector<T*> indexed = scenes.FindObjectsOfType<T>(includeInactive);
        const std::vector<T*> walked = Walked<T>(scenes, includeInactive);
        ASSERT_EQ(indexed, walked) << when << (includeInactive ? " (with inactive)" : "");
        T* first = scenes.FindObjectOfType<T>(includeInactive);
        ASSERT_EQ(first, walked.empty() ? nullptr : walked.front()) << when;
    }
}

TEST(ComponentIndexTest, AnswersAsTheWalkThroughARandomLifeOfTwoScenes) {
    engine::ComponentIndex::Add<Marked>();
    engine::ComponentIndex::Add<Marked>();       // a second add changes nothing
    engine::ComponentIndex::Add<MarkedChild>();  // in its own list and in its base's
    engine::Engine eng;
    engine::SceneManager& scenes = eng.scenes();
    std::vector<engine::Scene*> loaded{&scenes.CreateScene("a"), &scenes.CreateScene("b")};
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::Random random(7);
    auto pick = [&]() -> engine::GameObject* {
        for (int tries = 0; tries < 8 && !objects.empty(); ++tries) {
            if (engine::GameObject* o =
                    objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))]
                        .Get())
                return o;
        }
        return nullptr;
    };
    auto pickComponent = [&](engine::GameObject* o) -> engine::Component* {
        const auto& list = o->Components();
        return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))].get();
    };

    for (int step = 0; step < 1500; ++step) {
        if (step == 600)
            engine::ComponentIndex::Add<LateMarked>();
        const int op = random.Range(0, 12);
        engine::GameObject* o = pick();
        std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
        switch (op) {
            case 0:
            case 1: {  // a new object, at the root of a scene or under an existing one
                engine::Scene* scene = loaded[static_cast<std::size_t>(random.Range(0, 2))];
                engine::Transform* parent = o && random.Range(0, 2) == 0 ? &o->transform() : nullptr;
                engine::GameObject* made =
                    parent ? scenes.CreateGameObject("child", parent) : scene->CreateGameObject("root");
                made->AddComponent<Marked>();
                objects.emplace_back(made);
                break;
            }
            case 2:
            case 3:  // a component added to any object, old or new
                if (o) {
                    const int kind = random.Range(0, 4);
                    if (kind == 0)
                        o->AddComponent<Marked>();
                    else if (kind == 1)
                        o->AddComponent<MarkedChild>();
                    else if (kind == 2)
                        o->AddComponent<LateMarked>();
                    else
                        o->AddComponent<Other>();
                }
                break;
            case 4:
            case 5:
                if (o)
                    pickComponent(o)->SetEnabled(random.Range(0, 2) == 0);
                break;
            case 6:
            case 7:
                if (o)
                    o->SetActive(random.Range(0, 2) == 0);
                break;
            case 8:  // destroyed at the end of the frame: gone from both answers already
                if (o)
                    scenes.Destroy(o);
                break;
            case 9:
                if (o) {
                    engine::Component* c = pickComponent(o);
                    if (c != &o->transform())
                        scenes.Destroy(c);
                }
                break;
            case 10:
                if (o && o->transform().parent() == nullptr)
                    scenes.DontDestroyOnLoad(o);
                break;
            case 11:  // now and then a scene goes and a fresh one takes its place
                if (random.Range(0, 10) == 0) {
                    const auto which = static_cast<std::size_t>(random.Range(0, 2));
                    scenes.UnloadSceneAsync(loaded[which]);
                    eng.Frame(1.0 / 60);
                    eng.Frame(1.0 / 60);
                    loaded[which] = &scenes.CreateScene("again");
                    what += " (scene unloaded)";
                }
                break;
        }
        ExpectSameAsWalk<Marked>(scenes, what);
        ExpectSameAsWalk<MarkedChild>(scenes, what);
        if (step >= 600)
            ExpectSameAsWalk<LateMarked>(scenes, what);
        if (step % 5 == 0) {
            eng.Frame(1.0 / 60);
            ExpectSameAsWalk<Marked>(scenes, what + " after the frame");
        }
    }
    // The run went through enough of each case to mean something.
    EXPECT_GT(scenes.FindObjectsOfType<Marked>(true).size(), 20u);
    EXPECT_GT(scenes.DontDestroyOnLoadScene().ObjectCount(), 0u);
}

TEST(ComponentIndexTest, ListsForgetWhatWasDestroyedOrUnloaded) {
    engine::ComponentIndex::Add<Marked>();
    engine::Engine eng;
    engine::SceneManager& scenes = eng.scenes();
    engine::Scene& level = scenes.CreateScene("level");
    engine::GameObject* a = level.CreateGameObject("a");
    Marked* first = a->AddComponent<Marked>();
    engine::GameObject* b = level.CreateGameObject("b");
    Marked* second = b->AddComponent<Marked>();
    // Added later to the older object: still answered first, as a walk over the scene would.
    Marked* late = a->AddComponent<MarkedChild>();
    EXPECT_EQ(scenes.FindObjectsOfType<Marked>(), (std::vector<Marked*>{first, late, second}));

    second->SetEnabled(false);
    EXPECT_EQ(scenes.FindObjectsOfType<Marked>(), (std::vector<Marked*>{first, late}));
    EXPECT_EQ(scenes.FindObjectsOfType<Marked>(true), (std::vector<Marked*>{first, late, second}));
    a->SetActive(false);
    EXPECT_TRUE(scenes.FindObjectsOfType<Marked>().empty());
    EXPECT_EQ(scenes.FindObjectOfType<Marked>(true), first);

    scenes.Destroy(late);
    eng.Frame(1.0 / 60);
    EXPECT_EQ(scenes.FindObjectsOfType<Marked>(true), (std::vector<Marked*>{first, second}));

    engine::GameObject* kept = level.CreateGameObject("kept");
    Marked* survivor = kept->AddComponent<Marked>();
    scenes.DontDestroyOnLoad(kept);
    scenes.UnloadSceneAsync(&level);
    eng.Frame(1.0 / 60);
    eng.Frame(1.0 / 60);
    EXPECT_EQ(scenes.FindObjectsOfType<Marked>(true), (std::vector<Marked*>{survivor}));
}

}  // namespace
