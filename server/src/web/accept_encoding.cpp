/*
 * Decides whether an Accept-Encoding header allows one content coding. It splits the header on
 * commas into elements and weighs each one by its q parameter.
 */
#include "web/accept_encoding.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "util/text.h"

namespace vask::web {

namespace {

// The weight of one list element ("br;q=0.5"): 1 without a q parameter, 0 for a malformed one.
double weightOf(std::string_view params) {
  while (!params.empty()) {
    const auto semi = params.find(';');
    const std::string param = text::toLower(text::trim(params.substr(0, semi)));
    params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
    // Parameters other than q are skipped. The first q parameter found decides the weight.
    if (param.rfind("q=", 0) != 0) continue;
    const std::string value = text::trim(param.substr(2));
    char* end = nullptr;
    const double q = std::strtod(value.c_str(), &end);
    // An empty value, trailing characters or a value outside 0..1 all give 0, so "br;q=abc" counts
    // as refusing br.
    if (value.empty() || *end != '\0' || !(q >= 0 && q <= 1)) return 0;
    return q;
  }
  return 1;
}

}  // namespace

bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding) {
  const std::string wanted = text::toLower(coding);
  std::optional<double> named, wildcard;
  while (!acceptEncoding.empty()) {
    const auto comma = acceptEncoding.find(',');
    const std::string_view element = acceptEncoding.substr(0, comma);
    acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
    const auto semi = element.find(';');
    const std::string name = text::toLower(text::trim(element.substr(0, semi)));
    const double weight = semi == std::string_view::npos ? 1 : weightOf(element.substr(semi + 1));
    // A later duplicate overwrites an earlier one, so "br;q=0, br" accepts br.
    if (name == wanted) named = weight;
    else if (name == "*") wildcard = weight;
  }
  // "*, br;q=0" refuses br. A header of only "gzip" refuses br too, because nothing covers it.
  if (named) return *named > 0;
  return wildcard && *wildcard > 0;
}

}  // namespace vask::web
