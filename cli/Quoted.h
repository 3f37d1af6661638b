#pragma once
// A path or an argument in a message, between quotes, so that where it begins
// and ends shows.

#include <string>
#include <string_view>

std::string Quoted(std::string_view text);
