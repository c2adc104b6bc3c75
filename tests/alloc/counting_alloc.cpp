/*
 * Replaces the global operator new and delete, and in builds without AddressSanitizer the malloc
 * family too, so that a stretch of code can be checked for heap use. Each replaced allocation
 * function passes through Note, which bumps a counter and keeps the first few call stacks while
 * counting is on, and then goes to the allocator underneath. StartCountingAllocations clears the
 * previous results and StopCountingAllocations returns the totals. The stacks stay until the next
 * start, so RecordedAllocationStacks belongs after the stop, where the strings it builds are not
 * counted.
 */
#include "alloc/counting_alloc.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. In either case malloc
// stays the sanitizer's own and only operator new is counted.
#define NUI_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUI_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace {

constexpr int kStackCapacity = 4;
constexpr int kStackDepth = 24;

std::atomic<bool> counting{false};
std::atomic<int64_t> newCount{0};
std::atomic<int64_t> mallocCount{0};
// Set while the recorder itself runs, so that what backtrace() may allocate is not counted.
bool recording = false;
void* stacks[kStackCapacity][kStackDepth];
int stackDepths[kStackCapacity];
int stackCount = 0;

// Runs before the allocation is attempted, so requests that then fail are counted as well. The
// counter goes on rising after the stack table is full: ten allocations give a count of 10 but
// only 4 stacks.
void Note(std::atomic<int64_t>& count) {
    if (!counting.load(std::memory_order_relaxed) || recording) return;
    recording = true;
    count.fetch_add(1, std::memory_order_relaxed);
    if (stackCount < kStackCapacity) {
        // Returns how many frames it stored, at most kStackDepth; deeper callers are cut off.
        stackDepths[stackCount] = backtrace(stacks[stackCount], kStackDepth);
        ++stackCount;
    }
    recording = false;
}

}  // namespace

// The allocator underneath the counters: glibc's own entry points where malloc itself is
// counted, the sanitizer's malloc otherwise.
#ifndef NUI_SANITIZED_ALLOCATOR
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* p);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {
// Calls glibc directly rather than malloc, so one operator new adds to newCount alone and not to
// mallocCount too.
void* RawAlloc(size_t size) { return __libc_malloc(size); }
void* RawAlignedAlloc(size_t alignment, size_t size) { return __libc_memalign(alignment, size); }
void RawFree(void* p) { __libc_free(p); }
// A power of two shares no bit with its predecessor: 8 & 7 is 0, but 12 & 11 is 8. Zero would pass
// that test, hence the separate check.
bool PowerOfTwo(size_t n) { return n != 0 && (n & (n - 1)) == 0; }
}  // namespace

extern "C" {
void* malloc(size_t size) noexcept {
    Note(mallocCount);
    return __libc_malloc(size);
}
void free(void* p) noexcept { __libc_free(p); }
void* calloc(size_t count, size_t size) noexcept {
    Note(mallocCount);
    return __libc_calloc(count, size);
}
// Every call counts as one allocation, even when the block could be resized in place.
void* realloc(void* p, size_t size) noexcept {
    Note(mallocCount);
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    Note(mallocCount);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    Note(mallocCount);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    // A refused alignment returns before Note and is not counted. Errors come back as the return
    // value, and *out is written only on success.
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Note(mallocCount);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) noexcept {
    Note(mallocCount);
    return __libc_memalign(static_cast<size_t>(getpagesize()), size);
}
void* pvalloc(size_t size) noexcept {
    Note(mallocCount);
    const size_t page = static_cast<size_t>(getpagesize());
    // Rounds the size up to whole pages: with 4096-byte pages, 5000 becomes (5000 + 4095) / 4096 =
    // 2 pages, or 8192 bytes.
    return __libc_memalign(page, (size + page - 1) / page * page);
}
}
#else
namespace {
void* RawAlloc(size_t size) { return std::malloc(size); }
void* RawAlignedAlloc(size_t alignment, size_t size) {
    void* p = nullptr;
    // posix_memalign rejects alignments smaller than a pointer, so these are raised: with 8-byte
    // pointers, a request for 4 is served with 8.
    return posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) == 0
               ? p : nullptr;
}
void RawFree(void* p) { std::free(p); }
}  // namespace
#endif

namespace {
// operator new must give a non-null pointer even for size 0, while malloc(0) may return null;
// asking for 1 byte keeps null meaning failure only.
void* CountedNew(size_t size) {
    Note(newCount);
    if (void* p = RawAlloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* CountedAlignedNew(size_t size, std::align_val_t alignment) {
    Note(newCount);
    if (void* p = RawAlignedAlloc(static_cast<size_t>(alignment), size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) { return CountedNew(size); }
void* operator new[](size_t size) { return CountedNew(size); }
// The nothrow forms share the counted path and turn its bad_alloc into the null their callers
// expect.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedNew(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedNew(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return CountedAlignedNew(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return CountedAlignedNew(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Every delete form ends in RawFree, because plain and aligned blocks come from the same
// underlying allocator and are released alike; the size and alignment arguments are not needed.
void operator delete(void* p) noexcept { RawFree(p); }
void operator delete[](void* p) noexcept { RawFree(p); }
void operator delete(void* p, size_t) noexcept { RawFree(p); }
void operator delete[](void* p, size_t) noexcept { RawFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { RawFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(p); }

// When this is false the malloc count stays 0 whatever the code does, so a zero proves nothing
// about malloc.
bool CountsMallocs() {
#ifdef NUI_SANITIZED_ALLOCATOR
    return false;
#else
    return true;
#endif
}

void StartCountingAllocations() {
    // The first backtrace() loads the unwinder; let that happen before anything is counted.
    static bool unwinderLoaded = false;
    if (!unwinderLoaded) {
        void* frame[1];
        backtrace(frame, 1);
        unwinderLoaded = true;
    }
    newCount = 0;
    mallocCount = 0;
    stackCount = 0;
    // Switched on last, after the counters and the stack table are reset.
    counting = true;
}

AllocationCounts StopCountingAllocations() {
    // Switched off before the totals are read; the stacks are left in place for the report.
    counting = false;
    return AllocationCounts{newCount.load(), mallocCount.load()};
}

namespace {
// "function at file:line" for one return address, through addr2line.
std::string DescribeFrame(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
    // The program itself may be named relative to a folder the tests have since left.
    char self[512] = {};
    const bool relative = info.dli_fname[0] != '/';
    if (relative && readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "?";
    const char* file = relative ? self : info.dli_fname;
    // A return address points after the call; step back into it.
    const auto offset = reinterpret_cast<uintptr_t>(address) -
                        reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -f -i -C -e '%s' 0x%lx 2>/dev/null",
                  file, static_cast<unsigned long>(offset));
    // addr2line gives a function line and a place line per frame, the inlined ones first.
    std::string text;
    if (FILE* pipe = popen(command, "r")) {
        char line[512];
        // Even lines hold functions, odd lines places: "f", "a.h:3", "g", "b.cpp:9" become "f at
        // a.h:3, inlined into g at b.cpp:9".
        for (int n = 0; std::fgets(line, sizeof line, pipe); ++n) {
            std::string part(line);
            if (!part.empty() && part.back() == '\n') part.pop_back();
            if (n % 2 == 1) {
                text += " at " + part;
            } else {
                text += (n > 0 ? ", inlined into " : "") + part;
            }
        }
        pclose(pipe);
    }
    if (text.empty() || text.rfind("??", 0) == 0) {
        text = std::string(info.dli_sname ? info.dli_sname : "?") + " in " + info.dli_fname;
    }
    return text;
}
}  // namespace

std::string RecordedAllocationStacks() {
    std::string text;
    for (int s = 0; s < stackCount; ++s) {
        text += "allocation " + std::to_string(s + 1) + ":\n";
        // Frame 0 is the recorder.
        for (int f = 1; f < stackDepths[s]; ++f) text += "    " + DescribeFrame(stacks[s][f]) + "\n";
    }
    return text;
}
