#pragma once
// The file filters as the window shows and stores them: ages in whole days
// back from the draw, the least size in KB and the most in MB (1024 bytes and
// 1024 KB). An empty text is no filter.

#include "engine/WalkOptions.h"

#include <cstdint>
#include <string>

// The most that each field takes: far beyond any file, and far from what the
// walk's arithmetic holds.
inline constexpr std::uint64_t MOST_FILTER_DAYS = 1000000;
inline constexpr std::uint64_t MOST_FILTER_KIB = std::uint64_t{1} << 40;
inline constexpr std::uint64_t MOST_FILTER_MIB = std::uint64_t{1} << 30;

// The moment nDays whole days back from the draw.
WalkMoment DaysBack(std::uint64_t nDays);
// The days of a moment that DaysBack made, as text; empty when it is unset.
std::string DaysText(const WalkMoment& moment);
// A size in units of 2^nShift bytes, as text; empty when it is nOff.
std::string SizeText(std::uint64_t nBytes, std::uint64_t nOff, unsigned nShift);
