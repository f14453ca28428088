// The server's signing key: 32 random bytes created at first start in the data folder, file mode
// 0600. Losing it only signs everyone out (access tokens stop verifying).
#pragma once

#include <filesystem>
#include <string>

namespace vask::auth {

// Loads `<dataDir>/server.key`, creating it when missing. Throws on a damaged file.
std::string loadOrCreateServerSecret(const std::filesystem::path& dataDir);

// The same for any 32-byte key file (the development identity provider keeps its own).
std::string loadOrCreateKeyFile(const std::filesystem::path& file);

}  // namespace vask::auth
