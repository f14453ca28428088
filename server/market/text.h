// Small ASCII/UTF-8 text helpers shared by symbol lookup and search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vask::market {

std::string_view trimAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
// Upper-cases ASCII and folds the accented Latin letters that occur in asset
// names (é, ó, ñ, ü, ...) to their base letter, so "nestle" finds "Nestlé".
std::string foldForSearch(std::string_view text);
// Splits folded text into runs of letters and digits.
std::vector<std::string> searchWords(std::string_view folded);

}  // namespace vask::market
