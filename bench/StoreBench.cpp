// Preference store throughput against a real file in a temporary folder. Every set is a committed
// transaction, so the set figures are commits per second. Wall-clock time: a commit waits on I/O
// that CPU time does not see.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark run, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zd-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Valid() const { return !m_path.empty(); }
    fs::path File() const { return m_path / "prefs.db"; }

private:
    fs::path m_path;
};

// A new key per set: inserts, the table grows through the run.
void BM_SetIntDistinctKeys(benchmark::State& state) {
    TempFolder folder;
    if (!folder.Valid()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::PreferenceStore store(folder.File());
    int i = 0;
    for (auto _ : state) {
        if (!store.SetInt("key-" + std::to_string(i), i)) {
            state.SkipWithError("set failed");
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntDistinctKeys)->UseRealTime();

// The same key over and over, like a counter saved on every change.
void BM_SetIntRepeatedKey(benchmark::State& state) {
    TempFolder folder;
    if (!folder.Valid()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::PreferenceStore store(folder.File());
    int i = 0;
    for (auto _ : state) {
        if (!store.SetInt("gold", i++)) {
            state.SkipWithError("set failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntRepeatedKey)->UseRealTime();

// A level record of about 500 bytes of JSON text, rewritten after each level. Its first field
// changes every time: SQLite skips writing a row whose bytes are unchanged, and that commit would
// measure nothing.
void BM_SetStringRecord(benchmark::State& state) {
    TempFolder folder;
    if (!folder.Valid()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::PreferenceStore store(folder.File());
    std::string levels = R"(,"levels":[)";
    for (int level = 0; level < 30; ++level) {
        levels += (level == 0 ? "" : ",") + std::string(R"({"s":3,"t":)") + std::to_string(level * 7) + "}";
    }
    levels += "]}";
    int64_t bytes = 0;
    int saves = 0;
    for (auto _ : state) {
        const std::string record = R"({"saves":)" + std::to_string(saves++) + levels;
        bytes += static_cast<int64_t>(record.size());
        if (!store.SetString("level-record", record)) {
            state.SkipWithError("set failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SetStringRecord)->UseRealTime();

// Reads cycling over 1,000 stored keys.
void BM_GetInt(benchmark::State& state) {
    TempFolder folder;
    if (!folder.Valid()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    constexpr int kKeys = 1000;
    engine::PreferenceStore store(folder.File());
    std::string keys[kKeys];
    for (int k = 0; k < kKeys; ++k) {
        keys[k] = "key-" + std::to_string(k);
        store.SetInt(keys[k], k);
    }
    int i = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        sum += store.GetInt(keys[i], -1);
        i = (i + 1) % kKeys;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->UseRealTime();

}  // namespace
