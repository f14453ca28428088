// macOS only; not built on Linux. The application is the bundle "Vask Terminal.app": the executable
// sits in Contents/MacOS and install.json in Contents/Resources. The new bundle replaces the old one
// through the file manager, which swaps the two atomically on APFS and keeps the bundle's identity
// (Launch Services, Dock entries) intact.
#import <Foundation/Foundation.h>

#include <string>

#include "updater/app_install_platform.h"
#include "updater/install_manifest.h"
#include "updater/release_description.h"

namespace vask::updater {

namespace fs = std::filesystem;

InstallLayout installLayoutFor(const fs::path& executable) {
  // .../Vask Terminal.app/Contents/MacOS/vask-terminal
  const fs::path bundle = executable.parent_path().parent_path().parent_path();
  return {bundle, fs::path("Contents") / "Resources" / std::string(kInstallManifestName),
          fs::path("Contents") / "MacOS" / executable.filename()};
}

void exchangeFolders(const fs::path& current, const fs::path& replacement) {
  @autoreleasepool {
    NSURL* currentUrl = [NSURL fileURLWithPath:[NSString stringWithUTF8String:current.c_str()] isDirectory:YES];
    NSURL* replacementUrl = [NSURL fileURLWithPath:[NSString stringWithUTF8String:replacement.c_str()] isDirectory:YES];
    NSError* error = nil;
    NSURL* result = nil;
    const BOOL ok = [[NSFileManager defaultManager] replaceItemAtURL:currentUrl
                                                       withItemAtURL:replacementUrl
                                                      backupItemName:nil
                                                             options:0
                                                    resultingItemURL:&result
                                                               error:&error];
    if (!ok) {
      const char* why = error ? error.localizedDescription.UTF8String : "unknown error";
      throw UpdateError(std::string("cannot put the new version in place: ") + (why ? why : "unknown error"));
    }
  }
}

}  // namespace vask::updater
