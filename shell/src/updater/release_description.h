#pragma once
// The release description the API server publishes at "/updater/latest":
//
//   {
//     "version": "1.1.24",
//     "notes": "What changed",                       (optional)
//     "pub_date": "2026-12-20T10:00:00Z",            (optional, RFC 3339)
//     "platforms": {
//       "linux-x86_64":  { "url": "https://api.example.com/updater/packages/vask-terminal-1.1.24-linux-x86_64.tar.gz",
//                          "signature": "<Base64 of the package's .minisig file>" },
//       "darwin-x86_64": { ... }
//     }
//   }
//
// Reading it decides whether an update is offered to this build. Everything in it is untrusted
// until the package's signature has been checked; the URL must lie in the shell's HTTP scope.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "security/url_scope.h"
#include "updater/minisign.h"
#include "updater/semver.h"

namespace vask::updater {

// The key of this build's package in "platforms".
std::string_view currentPlatformKey();

struct UpdateOffer {
  SemanticVersion version;
  std::string notes;  // empty when none
  std::string date;   // empty when none
  std::string url;    // canonical form, inside the scope
  MinisignSignature signature;
};

// Why a description or package was refused; the message is shown to the user as it is.
class UpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Nullopt when the description offers nothing newer than `running`; throws UpdateError when the
// description is not valid JSON, misses a field, has no package for `platform`, or names a
// package outside `scope` or with an unreadable signature.
std::optional<UpdateOffer> readReleaseDescription(std::string_view json, const SemanticVersion& running,
                                                  std::string_view platform, const security::UrlScope& scope);

}  // namespace vask::updater
