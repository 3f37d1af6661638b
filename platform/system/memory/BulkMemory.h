#pragma once
// Large anonymous memory straight from the kernel, for storage of many megabytes
// that fills front to back (the names and tables of a walk). It comes in runs of
// 2 MiB, aligned to 2 MiB; a run that is marked for transparent huge pages
// costs, where the system allows it, one page fault instead of 512 when it is
// first written, but is then backed whole. An unmarked run is backed only where
// it is written, a page of 4 KiB at a time: right for storage that small walks
// never fill.
// Memory that cannot be had ends the process, as an allocation failure does
// everywhere else in the program.

#include <cstddef>

constexpr std::size_t BULK_RUN_SIZE = 0x200000;

// The size of the run that holds nBytes: nBytes rounded up to BULK_RUN_SIZE.
std::size_t BulkRunSize(std::size_t nBytes);

enum class BulkPages { Small, Huge };

// A zero-filled run of BulkRunSize(nBytes) bytes.
void* AllocateBulk(std::size_t nBytes, BulkPages pages);

// Grows the run at p, BulkRunSize(nOldBytes) long, to BulkRunSize(nNewBytes);
// its contents move along without being copied byte by byte, and the part
// added is marked for huge pages: storage that grows is large. Returns the
// run's new place; p is no longer valid unless it is the same.
void* GrowBulk(void* p, std::size_t nOldBytes, std::size_t nNewBytes);

// Returns a run to the system; nBytes as given to AllocateBulk or GrowBulk.
void FreeBulk(void* p, std::size_t nBytes);
