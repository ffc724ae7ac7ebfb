// Settings the programs' allocator reads when it starts. A site of many objects is a great
// many small texts; backed by 4 KiB pages, first touching them costs more than reading the
// site itself, so the heap asks for transparent huge pages.
extern "C" {
// The allocator looks this name up itself; nothing in the program refers to it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
const char* malloc_conf = "thp:always,metadata_thp:auto";
}
