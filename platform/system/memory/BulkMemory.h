#pragma once
// Large anonymous memory straight from the kernel, for storage of many megabytes
// that fills front to back (the names and tables of a walk). It comes in runs of
// 2 MiB, backed only where written, a page of 4 KiB at a time, so that storage
// that small walks never fill costs them nothing. Not on transparent huge
// pages: the first write to one clears 2 MiB at once on the walk's thread, and
// a whole run of the program with them was slower, not faster.
// Memory that cannot be had ends the process, as an allocation failure does
// everywhere else in the program.

#include <cstddef>

constexpr std::size_t BULK_RUN_SIZE = 0x200000;

// The size of the run that holds nBytes: nBytes rounded up to BULK_RUN_SIZE.
std::size_t BulkRunSize(std::size_t nBytes);

// A zero-filled run of BulkRunSize(nBytes) bytes.
void* AllocateBulk(std::size_t nBytes);

// Grows the run at p, BulkRunSize(nOldBytes) long, to BulkRunSize(nNewBytes),
// the part added zero-filled; its contents move along without being copied
// byte by byte. Returns the run's new place; p is no longer valid unless it is
// the same.
void* GrowBulk(void* p, std::size_t nOldBytes, std::size_t nNewBytes);

// Returns a run to the system; nBytes as given to AllocateBulk or GrowBulk.
void FreeBulk(void* p, std::size_t nBytes);
