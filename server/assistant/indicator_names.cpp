/*
 * Translates the English names and release periods of economic indicators for Spanish, German and
 * French answers. Both functions return their input unchanged for English and for anything they do
 * not recognise. A new indicator therefore shows in English until it gets an entry. Each entry is
 * a Words value, and `say` picks the wording for the language.
 */
#include "assistant/indicator_names.h"

#include <array>
#include <map>
#include <string_view>

#include "assistant/locale_text.h"

namespace vask::assistant {

std::string indicatorName(Lang lang, const std::string& englishName) {
  // English returns before the lookup, so the table's English entries are never read here.
  if (lang == Lang::En) return englishName;
  static const std::map<std::string_view, Words> kNames = {
      {"CPI (YoY)", {"CPI (YoY)", "IPC (interanual)", "Verbraucherpreise (J/J)", "IPC (sur un an)"}},
      {"CPI (MoM)", {"CPI (MoM)", "IPC (mensual)", "Verbraucherpreise (M/M)", "IPC (sur un mois)"}},
      {"Core CPI (YoY)", {"Core CPI (YoY)", "IPC subyacente (interanual)", "Kern-Verbraucherpreise (J/J)", "IPC sous-jacent (sur un an)"}},
      {"PPI (MoM)", {"PPI (MoM)", "IPP (mensual)", "Erzeugerpreise (M/M)", "IPP (sur un mois)"}},
      {"Nonfarm Payrolls", {"Nonfarm Payrolls", "Nóminas no agrícolas", "Beschäftigung außerhalb der Landwirtschaft",
                            "Créations d'emplois non agricoles"}},
      {"Unemployment Rate", {"Unemployment Rate", "Tasa de desempleo", "Arbeitslosenquote", "Taux de chômage"}},
      {"Retail Sales (MoM)", {"Retail Sales (MoM)", "Ventas minoristas (mensual)", "Einzelhandelsumsätze (M/M)",
                              "Ventes au détail (sur un mois)"}},
      {"ISM Manufacturing PMI", {"ISM Manufacturing PMI", "PMI manufacturero ISM", "ISM-Einkaufsmanagerindex Industrie",
                                 "Indice PMI manufacturier ISM"}},
      {"PCE Price Index (YoY)", {"PCE Price Index (YoY)", "Índice de precios PCE (interanual)", "PCE-Preisindex (J/J)",
                                 "Indice des prix PCE (sur un an)"}},
      {"GDP Growth Rate (QoQ, annualised)", {"GDP Growth Rate (QoQ, annualised)", "Crecimiento del PIB (trimestral, anualizado)",
                                             "BIP-Wachstum (Q/Q, annualisiert)", "Croissance du PIB (sur un trimestre, annualisée)"}},
      {"Consumer Confidence", {"Consumer Confidence", "Confianza del consumidor", "Verbrauchervertrauen", "Confiance des consommateurs"}},
      {"Housing Starts", {"Housing Starts", "Inicio de viviendas", "Baubeginne", "Mises en chantier"}},
      {"Initial Jobless Claims", {"Initial Jobless Claims", "Solicitudes iniciales de subsidio por desempleo", "Erstanträge auf Arbeitslosenhilfe",
                                  "Inscriptions hebdomadaires au chômage"}},
      {"Eurozone CPI Flash (YoY)", {"Eurozone CPI Flash (YoY)", "IPC preliminar de la eurozona (interanual)",
                                    "Verbraucherpreise Eurozone, Schnellschätzung (J/J)", "IPC flash de la zone euro (sur un an)"}},
  };
  // Lookup is by exact English name; a name that is absent or spelled differently is returned as
  // given.
  const auto it = kNames.find(englishName);
  return it == kNames.end() ? englishName : say(lang, it->second);
}

std::string releasePeriod(Lang lang, const std::string& englishPeriod) {
  if (lang == Lang::En) return englishPeriod;
  static constexpr std::string_view kWeekOf = "week of ";
  // Only the prefix is replaced; the rest of the period is kept exactly as written, untranslated.
  if (englishPeriod.starts_with(kWeekOf))
    return say(lang, {"week of ", "semana del ", "Woche ab ", "semaine du "}) + englishPeriod.substr(kWeekOf.size());
  // "Q2 2025": the quarter letter of the language.
  if (englishPeriod.size() > 1 && englishPeriod[0] == 'Q' && englishPeriod[1] >= '1' && englishPeriod[1] <= '4')
    return say(lang, {"Q", "T", "Q", "T"}) + englishPeriod.substr(1);
  // kEnglish and kMonths must stay in the same order, since one index reads both.
  static const std::array<std::string_view, 12> kEnglish = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const std::array<Words, 12> kMonths = {{
      {"Jan", "enero", "Januar", "janvier"},    {"Feb", "febrero", "Februar", "février"},  {"Mar", "marzo", "März", "mars"},
      {"Apr", "abril", "April", "avril"},       {"May", "mayo", "Mai", "mai"},             {"Jun", "junio", "Juni", "juin"},
      {"Jul", "julio", "Juli", "juillet"},      {"Aug", "agosto", "August", "août"},       {"Sep", "septiembre", "September", "septembre"},
      {"Oct", "octubre", "Oktober", "octobre"}, {"Nov", "noviembre", "November", "novembre"}, {"Dec", "diciembre", "Dezember", "décembre"},
  }};
  // A month needs its three-letter name followed by a space, and the space and what follows are
  // kept. "May 2025" becomes "mayo 2025" in Spanish, while "Sept 2025" matches nothing.
  for (std::size_t i = 0; i < kEnglish.size(); ++i)
    if (englishPeriod.starts_with(kEnglish[i]) && englishPeriod.size() > 3 && englishPeriod[3] == ' ')
      return say(lang, kMonths[i]) + englishPeriod.substr(3);
  // Any other period passes through unchanged.
  return englishPeriod;
}

}  // namespace vask::assistant
