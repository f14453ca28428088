/*
 * Reads the install.json text into a name, a semantic version and a platform. It also compares an
 * unpacked package's manifest with the product, version and platform it was offered as. Both
 * functions report a failure as a reason string and do not throw.
 */
#include "updater/install_manifest.h"

#include <nlohmann/json.hpp>

namespace vask::updater {

std::optional<InstallManifest> parseInstallManifest(std::string_view text, std::string* error) {
  auto fail = [error](const char* why) -> std::optional<InstallManifest> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions off, bad JSON yields a discarded value, which is not an object, so malformed
  // text and non-object JSON end in the same first failure.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return fail("install.json is not a JSON object");
  for (const char* field : {"name", "version", "platform"}) {
    if (!json.contains(field) || !json[field].is_string()) return fail("install.json misses a field");
  }
  const auto version = parseSemanticVersion(json["version"].get<std::string>());
  if (!version) return fail("install.json's version is not a semantic version");
  return InstallManifest{json["name"].get<std::string>(), *version, json["platform"].get<std::string>()};
}

std::optional<std::string> manifestMismatch(const InstallManifest& manifest, std::string_view productName,
                                            const SemanticVersion& offered, std::string_view platform) {
  // The checks run in the order name, version, platform, so only the first difference is reported.
  if (manifest.name != productName) return "the package holds " + manifest.name + ", not " + std::string(productName);
  if (!(manifest.version == offered)) {
    return "the package holds version " + manifest.version.text + ", not the offered " + offered.text;
  }
  if (manifest.platform != platform) return "the package is built for " + manifest.platform + ", not " + std::string(platform);
  return std::nullopt;
}

}  // namespace vask::updater
