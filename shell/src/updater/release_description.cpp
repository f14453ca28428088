/*
 * Validates the JSON release description and turns it into an UpdateOffer for one platform,
 * throwing UpdateError with a user-facing message for any malformed part. Every top-level field is
 * checked before the version comparison, so a broken description throws even when it offers
 * nothing newer. Only then is this platform's entry looked up and its URL passed through the
 * scope. Its signature is then parsed but not verified.
 */
#include "updater/release_description.h"

#include <sodium.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

namespace vask::updater {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxNotes = 64 * 1024;

const json& member(const json& object, const char* name, const char* what) {
  const auto found = object.find(name);
  // A required member that is absent or JSON null is reported the same way, using the readable
  // name given in what.
  if (found == object.end() || found->is_null()) throw UpdateError(std::string("the release description has no ") + what);
  return *found;
}

std::string optionalText(const json& object, const char* name, const char* what) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return {};
  if (!found->is_string()) throw UpdateError(std::string("the release description's ") + what + " is not text");
  return found->get<std::string>();
}

bool looksLikeRfc3339(const std::string& date) {
  // Accepts a bare date, or a date with hours and minutes, optional seconds and fraction, and an
  // optional Z or numeric offset with or without its colon. A space may stand in for the T.
  static const std::regex pattern(R"(\d{4}-\d{2}-\d{2}([Tt ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?([Zz]|[+-]\d{2}:?\d{2})?)?)");
  return std::regex_match(date, pattern);
}

// The signature travels as the Base64 of the .minisig file; the file's own text is taken too.
MinisignSignature readSignature(const std::string& text) {
  std::string error;
  std::string file = text;
  // Text that already starts with the minisign header is taken as the file itself. Anything else
  // is decoded as Base64, skipping newlines, CRs and spaces, into a buffer as long as the input,
  // which the decoded bytes cannot exceed.
  if (text.rfind("untrusted comment:", 0) != 0) {
    std::vector<unsigned char> decoded(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(decoded.data(), decoded.size(), text.data(), text.size(), "\n\r ", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
      throw UpdateError("the package's signature is not Base64 text");
    }
    file.assign(reinterpret_cast<const char*>(decoded.data()), length);
  }
  auto signature = parseSignatureFile(file, &error);
  if (!signature) throw UpdateError("the package's signature cannot be read: " + error);
  return *signature;
}

}  // namespace

std::string_view currentPlatformKey() {
#if defined(__APPLE__) && defined(__aarch64__)
  return "darwin-aarch64";
#elif defined(__APPLE__)
  return "darwin-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
  return "linux-aarch64";
#else
  // Any build that is neither Apple nor Linux on aarch64 gets this key.
  return "linux-x86_64";
#endif
}

std::optional<UpdateOffer> readReleaseDescription(std::string_view text, const SemanticVersion& running,
                                                  std::string_view platform, const security::UrlScope& scope) {
  const json description = json::parse(text, nullptr, false);
  if (description.is_discarded()) throw UpdateError("the release description is not valid JSON");
  if (!description.is_object()) throw UpdateError("the release description is not a JSON object");

  const json& versionField = member(description, "version", "version");
  if (!versionField.is_string()) throw UpdateError("the release description's version is not text");
  const auto version = parseSemanticVersion(versionField.get<std::string>());
  if (!version) throw UpdateError("the release description's version is not a semantic version");

  UpdateOffer offer;
  offer.version = *version;
  offer.notes = optionalText(description, "notes", "notes");
  if (offer.notes.size() > kMaxNotes) throw UpdateError("the release notes are too long");
  offer.date = optionalText(description, "pub_date", "date");
  if (!offer.date.empty() && !looksLikeRfc3339(offer.date)) throw UpdateError("the release description's date is not a date");

  const json& platforms = member(description, "platforms", "platforms");
  if (!platforms.is_object()) throw UpdateError("the release description's platforms are not an object");

  // Only a strictly newer version is offered; an equal version returns nullopt, as when the
  // running build is already current.
  if (!(*version > running)) return std::nullopt;

  const auto entry = platforms.find(std::string(platform));
  if (entry == platforms.end() || !entry->is_object()) {
    throw UpdateError("the release offers no package for " + std::string(platform));
  }
  const json& url = member(*entry, "url", "package address");
  if (!url.is_string()) throw UpdateError("the release description's package address is not text");
  std::string refusal;
  const auto checked = scope.check(url.get<std::string>(), &refusal);
  if (!checked) throw UpdateError("the package address is not allowed: " + refusal);
  // The stored address is the canonical form of the scope-checked URL, not the text from the
  // description.
  offer.url = security::canonicalUrl(*checked);

  const json& signature = member(*entry, "signature", "package signature");
  if (!signature.is_string()) throw UpdateError("the release description's package signature is not text");
  offer.signature = readSignature(signature.get<std::string>());
  return offer;
}

}  // namespace vask::updater
