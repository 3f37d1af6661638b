#pragma once
// Bulk memory that remembers each run it hands out, linked into an engine test
// in place of the platform's, so that the test sees where the pool's blocks and
// the tables' storage are and when they are allocated or grown.

#include "platform/system/memory/BulkMemory.h"

#include <cstddef>
#include <vector>

struct BulkRun {
    char* pStart;
    // As asked for by the last AllocateBulk or GrowBulk of the run.
    std::size_t nBytes;
    bool bFreed;
};

// Every run handed out since the program started, in the order first allocated;
// a grown run keeps its place.
const std::vector<BulkRun>& BulkRuns();

// The run that starts at p.
const BulkRun& BulkRunAt(const void* p);
