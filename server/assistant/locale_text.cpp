/*
 * Maps a locale to one of four languages by its first two letters, lowercased, and picks the
 * matching phrase from a Words tuple. directionIn builds the up, down or flat wording. It hands
 * English to direction from format.h and builds the other languages here.
 */
#include "assistant/locale_text.h"

#include <cctype>
#include <cmath>

#include "assistant/format.h"

namespace vask::assistant {

Lang langOf(std::string_view locale) {
  std::string code;
  for (char c : locale.substr(0, 2)) code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (code == "es") return Lang::Es;
  if (code == "de") return Lang::De;
  if (code == "fr") return Lang::Fr;
  return Lang::En;
}

std::string say(Lang lang, const Words& w) {
  switch (lang) {
    case Lang::Es: return std::string(w.es);
    case Lang::De: return std::string(w.de);
    case Lang::Fr: return std::string(w.fr);
    case Lang::En: break;
  }
  return std::string(w.en);
}

std::string directionIn(Lang lang, double changePercent) {
  if (lang == Lang::En) return direction(changePercent);
  // Moves under 0.005% in absolute size read as flat.
  if (std::abs(changePercent) < 0.005) return say(lang, {"flat", "sin cambios", "unverändert", "stable"});
  // Formats the absolute change and drops its leading sign character, since the words already say
  // up or down.
  const std::string amount = signedPercent(std::abs(changePercent)).substr(1);
  if (changePercent > 0) return say(lang, {"up ", "sube un ", "steigt um ", "en hausse de "}) + amount;
  return say(lang, {"down ", "baja un ", "fällt um ", "en baisse de "}) + amount;
}

}  // namespace vask::assistant
