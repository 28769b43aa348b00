#include "engine/platform/LargePages.h"

#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#define ZD_LARGE_PAGES_POSSIBLE 1
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef ZD_LARGE_PAGES_POSSIBLE  // the sanitizer's own allocator serves malloc
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

#ifdef ZD_LARGE_PAGES_POSSIBLE

// Transparent large pages must be on at least for marked ranges ("always" or "madvise").
bool KernelOffersLargePages() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(in, modes) && modes.find("[never]") == std::string::npos &&
           modes.find('[') != std::string::npos;
}

bool MarkHeap() {
    if (!KernelOffersLargePages())
        return false;
    // glibc's largest allowed threshold. Blocks above the default (128 KiB, and moving) would each
    // get a mapping of their own, outside the marked range: the physics' contact and solver
    // arrays among them.
    constexpr int kBigBlock = 32 << 20;
    // The heap is grown now by a block larger than all its free room together, which none of
    // that room can serve.
    const struct mallinfo2 heap = mallinfo2();
    const std::size_t probeSize = heap.fordblks + (std::size_t{1} << 20);
    char* const before = static_cast<char*>(sbrk(0));
    if (probeSize >= static_cast<std::size_t>(kBigBlock) || before == reinterpret_cast<char*>(-1))
        return false;
    // The heap grows by the reserve each time it grows, and keeps it when its top is freed:
    // shrinking would drop the mark along with the room.
    constexpr int kReserve = static_cast<int>(kLargePageHeapReserve);
    if (mallopt(M_MMAP_THRESHOLD, kBigBlock) != 1 || mallopt(M_TOP_PAD, kReserve) != 1 ||
        mallopt(M_TRIM_THRESHOLD, 2 * kReserve) != 1)
        return false;

    void* volatile probe = std::malloc(probeSize);
    if (probe == nullptr)
        return false;
    static_cast<char*>(probe)[0] = 1;
    char* const after = static_cast<char*>(sbrk(0));
    std::free(probe);
    if (after <= before)
        return false;  // the heap is not grown by brk here

    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // From where the free room at the old top began: the next blocks are cut from there.
    const auto start = (reinterpret_cast<std::uintptr_t>(before) - heap.keepcost) & ~(pageSize - 1);
    const auto length = reinterpret_cast<std::uintptr_t>(after) - start;
    if (madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE) != 0) {
        log::Warning("large pages: the kernel refused to mark the heap");
        return false;
    }
    return true;
}

#else

bool MarkHeap() {
    return false;
}

#endif

}  // namespace

bool UseLargePagesForHeap() {
    static const bool marked = MarkHeap();
    return marked;
}

}  // namespace engine
