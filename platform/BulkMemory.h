#pragma once
// Large anonymous memory straight from the kernel, for storage of many megabytes
// that fills front to back (the names and tables of a walk). It comes in runs of
// 2 MiB, aligned to 2 MiB and marked for transparent huge pages, so that where
// the system allows it a fresh run costs one page fault instead of 512. Only the
// pages written are ever backed by memory.
// Memory that cannot be had ends the process, as an allocation failure does
// everywhere else in the program.

#include <cstddef>

constexpr std::size_t BULK_RUN_SIZE = 0x200000;

// The size of the run that holds nBytes: nBytes rounded up to BULK_RUN_SIZE.
std::size_t BulkRunSize(std::size_t nBytes);

// A zero-filled run of BulkRunSize(nBytes) bytes.
void* AllocateBulk(std::size_t nBytes);

// Grows the run at p, BulkRunSize(nOldBytes) long, to BulkRunSize(nNewBytes);
// its contents move along without being copied byte by byte. Returns the run's
// new place; p is no longer valid unless it is the same.
void* GrowBulk(void* p, std::size_t nOldBytes, std::size_t nNewBytes);

// Returns a run to the system; nBytes as given to AllocateBulk or GrowBulk.
void FreeBulk(void* p, std::size_t nBytes);
