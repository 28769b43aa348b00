#include "engine/platform/LargePages.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] bool KernelHasLargePages() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(in, modes) && modes.find("[never]") == std::string::npos;
}

// The flags of the mapping that holds `address`, as /proc/self/smaps lists them ("hg": marked
// for large pages); empty when no mapping holds it.
[[maybe_unused]] std::string MappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return {};
}

}  // namespace

// What comes after the call must land on the marked part of the heap: a block bigger than every
// free hole in the heap (so it is cut from the room ahead) and far above glibc's usual threshold
// for a mapping of its own, which would leave it on small pages.
TEST(LargePagesTest, ABlockFromTheRoomAheadLiesInTheMarkedHeap) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    EXPECT_FALSE(engine::UseLargePagesForHeap());
    GTEST_SKIP() << "the sanitizer's allocator serves malloc";
#elif !defined(__linux__) || !defined(__GLIBC__)
    GTEST_SKIP() << "needs Linux with glibc";
#else
    if (!KernelHasLargePages())
        GTEST_SKIP() << "transparent large pages are off in this kernel";
    ASSERT_TRUE(engine::UseLargePagesForHeap());
    EXPECT_TRUE(engine::UseLargePagesForHeap());  // once is enough; later calls agree

    const struct mallinfo2 heap = mallinfo2();
    const std::size_t size = heap.fordblks - heap.keepcost + (std::size_t{1} << 20);
    ASSERT_LT(size, std::size_t{32} << 20) << "this process holds too much free heap below the top";
    std::vector<char> fresh(size, 1);
    EXPECT_NE(MappingFlags(fresh.data()).find(" hg "), std::string::npos) << MappingFlags(fresh.data());
    EXPECT_NE(MappingFlags(&fresh.back()).find(" hg "), std::string::npos);
#endif
}
