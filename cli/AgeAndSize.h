#pragma once
// The values of velbrina-draw's file filters: an AGE (--newer-than,
// --older-than) and a SIZE (--min-size, --max-size).

#include "engine/WalkOptions.h"

#include <cstdint>
#include <string_view>

// AGE: a whole number with s, m, h, d or w (seconds, minutes, hours, days,
// weeks), counted back from the walk's start; or a date YYYY-MM-DD, its
// midnight in local time. False for anything else, a date that does not
// exist or an age too large to count back.
bool ParseAge(std::string_view text, WalkMoment& moment);

// SIZE: a whole number of bytes, optionally with k, M or G (1024, 1024²,
// 1024³). False for anything else or a size of 2^64 bytes or more.
bool ParseSize(std::string_view text, std::uint64_t& nSize);
