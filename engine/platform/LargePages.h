#pragma once
// Large pages for the heap. A big scene's objects, components and physics bodies lie spread over
// tens of megabytes; every frame walks all of them, and with 4 KiB pages most of those reads also
// miss the processor's address-translation cache. Backed by 2 MiB pages, the same walk needs a
// few dozen translations instead of thousands.
//
// Call it once, first thing in main, before the scene is built: memory the heap already holds
// keeps its pages. It reserves address space for the heap to grow into (nothing is committed
// until touched), asks the kernel to back that range with large pages, and lets big blocks come
// from the heap too instead of each getting its own mapping. Freed heap memory is then kept for
// reuse rather than handed back to the system.
//
// Where this is not available (another system or allocator, a sanitizer build, large pages
// switched off in the kernel) it changes nothing and says so by returning false. Should the
// kernel refuse half-way, the allocator keeps the settings above, which cost nothing.
#include <cstddef>

namespace engine {

// Address space reserved for the heap; 256 MiB is several times what a whole run peaks at.
inline constexpr std::size_t kLargePageHeapReserve = std::size_t{256} << 20;

// True when the heap's room ahead is marked for large pages (also on later calls).
bool UseLargePagesForHeap();

}  // namespace engine
