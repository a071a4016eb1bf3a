#pragma once
// Heap allocations counted for the benchmarks: bench/allocationcount.cpp, built into a
// benchmark, replaces every form of operator new with one that counts.
#include <cstdint>

// The operator new calls of the process so far (relaxed: read it on the measuring thread).
uint64_t AllocationCount();
