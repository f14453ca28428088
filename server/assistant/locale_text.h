// The analyst's own words in the request's language: English, Spanish, German
// or French. Market names, symbols and figures stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace vask::assistant {

enum class Lang { En, Es, De, Fr };

// "es", "es-ES", "ES_mx" -> Es; anything unknown -> En.
Lang langOf(std::string_view locale);

struct Words {
  std::string_view en, es, de, fr;
};

std::string say(Lang lang, const Words& words);

// "up 1.23%" / "sube un 1.23%" / "steigt um 1.23%" / "en hausse de 1.23%"; "flat" likewise.
std::string directionIn(Lang lang, double changePercent);

}  // namespace vask::assistant
