#pragma once
// Settings of the Linux web sign-in module that the shell supplies at start.
#include <QString>

namespace vask::signin {

// The application's data folder: the sheet's profile lives in "<folder>/web-auth". Main thread,
// before the first sheet.
void setWebAuthDataFolder(const QString& folder);

}  // namespace vask::signin
