// Settings of the programs' allocator. A site of many objects is a great many small texts;
// backed by 4 KiB pages, first touching them costs more than reading the site itself, so the
// heap asks for transparent huge pages. Every thread allocates from the one arena set up
// here: a thread given an arena of its own (the allocator's default) touched fresh 4 KiB
// pages, which took the gain of reading half a site file on a second thread and made the
// page threads of a generation slower and larger.
#include <jemalloc/jemalloc.h>

#include <cstddef>
#include <string>

extern "C" {
// The allocator looks this name up itself; nothing in the program refers to it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
const char* malloc_conf = "thp:always,metadata_thp:auto,narenas:1";
}

namespace {

// A huge page is only used for a 2 MiB window that is empty when first touched and lies in
// one mapping. The allocator grows its heap by mappings of 2, 2.5, 3 ... MiB that the system
// places side by side, so most windows straddle two of them and fall back to 4 KiB pages:
// the heap's growth is therefore mapped in whole, aligned windows. What a mapping holds
// beyond the size asked for is address space only; nothing touches it.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The allocator's own hooks, which the aligned ones pass every call on to, and the table of
// hooks the arenas use. Set once, before any thread starts.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extent_hooks_t* systemHooks = nullptr;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extent_hooks_t alignedHooks;

void* AllocWholeWindows(extent_hooks_t* /*hooks*/, void* address, std::size_t size, std::size_t alignment,
                        bool* zero, bool* commit, unsigned arena) {
  if (address == nullptr) {
    size = (size + kHugePage - 1) & ~(kHugePage - 1);
    if (alignment < kHugePage) alignment = kHugePage;
  }
  return systemHooks->alloc(systemHooks, address, size, alignment, zero, commit, arena);
}

__attribute__((constructor(101))) void AlignHeapGrowth() {
  unsigned arenas = 0;
  std::size_t length = sizeof arenas;
  if (mallctl("arenas.narenas", &arenas, &length, nullptr, 0) != 0) return;
  for (unsigned i = 0; i < arenas; ++i) {
    // Asking for the hooks of an arena no thread uses yet would set it up, with its own
    // tables: only the arenas already in use are changed.
    const std::string arena = "arena." + std::to_string(i);
    bool inUse = false;
    length = sizeof inUse;
    if (mallctl((arena + ".initialized").c_str(), &inUse, &length, nullptr, 0) != 0 || !inUse) continue;
    const std::string name = arena + ".extent_hooks";
    extent_hooks_t* current = nullptr;
    length = sizeof current;
    if (mallctl(name.c_str(), &current, &length, nullptr, 0) != 0 || current == nullptr) continue;
    if (systemHooks == nullptr) {
      systemHooks = current;
      alignedHooks = *current;
      alignedHooks.alloc = AllocWholeWindows;
    }
    if (current != systemHooks) continue;  // an arena with hooks of its own keeps them
    extent_hooks_t* aligned = &alignedHooks;
    mallctl(name.c_str(), nullptr, nullptr, &aligned, sizeof aligned);
  }
}

}  // namespace
