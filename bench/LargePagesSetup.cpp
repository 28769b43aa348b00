// The game asks for large pages first thing in main (app/client/main.cpp). The benchmarks'
// process does the same before any benchmark runs, so scenes are measured on the heap the game
// runs on. Set ZD_BENCH_SMALL_PAGES=1 to measure without them.
#include <cstdlib>

#include "engine/platform/LargePages.h"

namespace {

[[maybe_unused]] const bool kLargePages =
    std::getenv("ZD_BENCH_SMALL_PAGES") == nullptr && engine::UseLargePagesForHeap();

}  // namespace
