// Per-frame cost of the engine core: Update dispatch over many components and template
// instantiation.
#include <benchmark/benchmark.h>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/math/Math.h"

namespace {

class Ticker : public engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// One frame's Update walk over N enabled components on N / 4 objects.
void BM_UpdateDispatch(benchmark::State& state) {
    engine::Engine eng;
    auto& scene = eng.scenes().CreateScene("bench");
    const int count = static_cast<int>(state.range(0));
    // Arg(10000) gives 2500 objects of four components. The count must be a multiple of four: 10
    // would make 8 components and still be reported as 10.
    for (int i = 0; i < count / 4; ++i) {
        auto* go = scene.CreateGameObject("o");
        for (int k = 0; k < 4; ++k)
            go->AddComponent<Ticker>();
    }
    eng.Frame(1.0 / 60);  // runs Start once
    for (auto _ : state) {
        // Calls the Update walk directly and not Frame, so the rest of a frame stays out of the
        // figure.
        eng.scenes().RunUpdate();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Components per second, inverted, is seconds per component: 20 µs for a walk over 10000 gives
    // 2e-9.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Keys missing from the JSON keep the member's default, so the nodes below, which give only link,
// leave value at 1.
struct SlotConfig {
    float value = 1;
    engine::SceneRef<engine::GameObject> link;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SlotConfig, value, link)
};
class Slot : public engine::Component, public SlotConfig {
public:
    using Config = SlotConfig;
};

// A 20-object template (a root with 19 children, each with a configured component).
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::ComponentRegistry::Instance().Register<Slot>("BenchSlot");
    engine::Engine eng;
    auto& db = eng.AddSubsystem<engine::AssetDatabase>(ZD_SOURCE_ASSETS_DIR);
    nlohmann::json node = {{"name", "Root"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 19; ++i) {
        // The extra braces after "components" make an array holding one object; without them the
        // list of string-headed pairs would be read as the object itself.
        node["children"].push_back({{"name", "C" + std::to_string(i)},
                                    {"components", {{{"type", "BenchSlot"}, {"config", {{"link", "."}}}}}}});
    }
    auto tmpl = db.ParseTemplate(node, "bench.json");
    eng.scenes().CreateScene("bench");
    std::vector<engine::GameObject*> made;
    made.reserve(4096);
    for (auto _ : state) {
        made.push_back(db.Instantiate(*tmpl, {0, 0, 0}, engine::math::kIdentity));
        // Destroys in batches with the clock stopped: this bounds the number of live objects, and
        // the cost of pausing is spread over 4096 instantiations.
        if (made.size() == 4096) {
            state.PauseTiming();
            for (auto* go : made)
                eng.scenes().DestroyImmediate(go);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
