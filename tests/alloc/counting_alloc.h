#pragma once
// Counting allocators for this test program only: every global operator new (all its forms)
// and, where no sanitizer owns the C allocator, every malloc, calloc, realloc and aligned
// allocation of the process is counted. While recording is on, the call stacks of the first
// few allocations are kept so that a test can say where they came from.

#include <cstdint>
#include <string>

struct AllocationCounts {
    int64_t news = 0;     // operator new and new[], any form
    int64_t mallocs = 0;  // malloc, calloc, realloc, memalign and friends
    int64_t Total() const { return news + mallocs; }
};

// Whether malloc and its family are counted in this build (not under AddressSanitizer, which
// brings its own C allocator).
bool CountsMallocs();

// Clears the counts and the recorded stacks and starts counting.
void StartCountingAllocations();
// Stops counting and returns what was counted since the start.
AllocationCounts StopCountingAllocations();

// The recorded call stacks, symbolised as far as the program's symbols allow, one frame a line.
// Call only after StopCountingAllocations.
std::string RecordedAllocationStacks();
