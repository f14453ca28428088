// WebAuthBridge for macOS: ASWebAuthenticationSession, the system's web sign-in sheet.
// macOS only — built by CMake inside if(APPLE); it is not compiled on Linux.
//
// web_auth_start runs on a pool thread: it queues the session onto the main queue and waits on a
// semaphore for the one JSON text the completion handler (or a failure to start) hands over.
#import <AppKit/AppKit.h>
#import <AuthenticationServices/AuthenticationServices.h>
#import <Foundation/Foundation.h>
#include <os/log.h>

#include <cstdlib>
#include <string>

#include "signin/common/bridge_json.h"
#include "signin/web_auth_bridge.h"

namespace {

NSString* errorJson(NSString* message, NSString* code) {
  const std::string text = vask::signin::errorJsonString(message.UTF8String ?: "", code.UTF8String ?: "");
  return [NSString stringWithUTF8String:text.c_str()];
}

// Only an absolute http(s) URL with a host is opened in the sheet.
NSURL* parseAuthUrl(const char* text) {
  if (!text) return nil;
  NSString* string = [NSString stringWithUTF8String:text];
  NSURL* url = string ? [NSURL URLWithString:string] : nil;
  NSString* scheme = url.scheme.lowercaseString;
  if (!url || url.host.length == 0 || !([scheme isEqualToString:@"https"] || [scheme isEqualToString:@"http"])) return nil;
  return url;
}

// The window the sheet attaches to; the application is brought to the front first.
NSWindow* findMacAuthAnchor(void) {
  [NSApp activateIgnoringOtherApps:YES];
  if (NSApp.keyWindow) return NSApp.keyWindow;
  if (NSApp.mainWindow) return NSApp.mainWindow;
  for (NSWindow* window in NSApp.windows) {
    if (window.isVisible && window.canBecomeKeyWindow) return window;
  }
  for (NSWindow* window in NSApp.windows) {
    if (window.isVisible) {
      [window makeKeyAndOrderFront:nil];
      return window;
    }
  }
  return nil;
}

}  // namespace

// Answers every presentation-anchor request with the window chosen at start.
@interface WebAuthPresenter : NSObject <ASWebAuthenticationPresentationContextProviding>
@property(nonatomic, strong) NSWindow* macAnchor;
@end

@implementation WebAuthPresenter
- (ASPresentationAnchor)presentationAnchorForWebAuthenticationSession:(ASWebAuthenticationSession*)session {
  return self.macAnchor;
}
@end

// Keeps the session and its presenter alive while the sheet is up.
@interface WebAuthHolder : NSObject
@property(nonatomic, strong, nullable) ASWebAuthenticationSession* session;
@property(nonatomic, strong, nullable) WebAuthPresenter* presenter;
@end

@implementation WebAuthHolder
@end

extern "C" {

char* web_auth_is_supported(void) { return vask::signin::allocCString(R"({"supported":true})"); }

char* web_auth_start(const char* auth_url, const char* callback_scheme) {
  @autoreleasepool {
    NSURL* url = parseAuthUrl(auth_url);
    if (!url) return vask::signin::jsonError("Invalid auth URL", "invalid_url");
    if (NSThread.isMainThread) {
      return vask::signin::jsonError("web_auth_start must not be called on the main thread", "main_thread");
    }
    NSString* scheme = (callback_scheme && *callback_scheme) ? [NSString stringWithUTF8String:callback_scheme] : nil;
    __block NSString* box = nil;
    dispatch_semaphore_t done = dispatch_semaphore_create(0);
    WebAuthHolder* holder = [[WebAuthHolder alloc] init];

    dispatch_async(dispatch_get_main_queue(), ^{
      NSWindow* anchor = findMacAuthAnchor();
      if (!anchor) {
        os_log(OS_LOG_DEFAULT, "[WebAuth] no_anchor windows=%d", (int)NSApp.windows.count);
        box = errorJson(@"No window to present auth sheet", @"no_anchor");
        dispatch_semaphore_signal(done);
        return;
      }
      os_log(OS_LOG_DEFAULT, "[WebAuth] anchor visible=%d key=%d windows=%d", anchor.isVisible ? 1 : 0,
             anchor == NSApp.keyWindow ? 1 : 0, (int)NSApp.windows.count);
      WebAuthPresenter* presenter = [[WebAuthPresenter alloc] init];
      presenter.macAnchor = anchor;
      holder.presenter = presenter;

      ASWebAuthenticationSession* session = [[ASWebAuthenticationSession alloc]
                initWithURL:url
          callbackURLScheme:scheme
          completionHandler:^(NSURL* callbackURL, NSError* error) {
            NSString* json = nil;
            if (error) {
              const BOOL cancelled = [error.domain isEqualToString:ASWebAuthenticationSessionErrorDomain] && error.code == 1;
              json = cancelled ? errorJson(@"User cancelled", @"user_cancelled") : errorJson(error.localizedDescription ?: @"", @"auth_failed");
            } else if (!callbackURL) {
              json = errorJson(@"No callback URL returned", @"no_result");
            } else {
              @try {
                NSData* data = [NSJSONSerialization dataWithJSONObject:@{@"url" : callbackURL.absoluteString ?: @""} options:0 error:nil];
                json = data ? [[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding] : nil;
              } @catch (NSException*) {
                json = nil;
              }
              if (!json) json = errorJson(@"Failed to serialize callback", @"serialize_failed");
            }
            box = json;
            holder.session = nil;
            holder.presenter = nil;
            dispatch_semaphore_signal(done);
          }];
      session.presentationContextProvider = presenter;
      session.prefersEphemeralWebBrowserSession = NO;
      holder.session = session;

      os_log(OS_LOG_DEFAULT, "[WebAuth] starting ASWebAuthenticationSession (scheme=%{public}@)", scheme ?: @"nil");
      const BOOL started = [session start];
      os_log(OS_LOG_DEFAULT, "[WebAuth] start returned %d", started ? 1 : 0);
      if (!started) {
        box = errorJson(@"ASWebAuthenticationSession.start returned false", @"start_failed");
        holder.session = nil;
        holder.presenter = nil;
        dispatch_semaphore_signal(done);
      }
    });

    dispatch_semaphore_wait(done, DISPATCH_TIME_FOREVER);
    if (!box) return vask::signin::jsonError("No result from web auth", "no_result");
    return vask::signin::allocCString(box.UTF8String ?: "");
  }
}

void web_auth_free_string(char* text) { std::free(text); }

}  // extern "C"
