// AppleSignInBridge for macOS: the system's "Sign in with Apple" sheet (AuthenticationServices).
// macOS only — built by CMake inside if(APPLE); it is not compiled on Linux.
//
// apple_signin_sign_in runs on a pool thread: it queues the request onto the main queue and waits
// on a semaphore for the one JSON text the delegate hands over.
#import <AppKit/AppKit.h>
#import <AuthenticationServices/AuthenticationServices.h>
#import <CommonCrypto/CommonDigest.h>
#import <Foundation/Foundation.h>
#include <os/log.h>

#include <cstdlib>
#include <string>

#include "signin/apple_signin_bridge.h"
#include "signin/common/bridge_json.h"

namespace {

NSString* errorJson(NSString* message, NSString* code) {
  const std::string text = vask::signin::errorJsonString(message.UTF8String ?: "", code.UTF8String ?: "");
  return [NSString stringWithUTF8String:text.c_str()];
}

// SHA-256 of the nonce's UTF-8 bytes as 64 lowercase hex digits: the provider sees only this.
NSString* sha256Hex(NSString* text) {
  NSData* bytes = [text dataUsingEncoding:NSUTF8StringEncoding];
  unsigned char digest[CC_SHA256_DIGEST_LENGTH];
  CC_SHA256(bytes.bytes, static_cast<CC_LONG>(bytes.length), digest);
  NSMutableString* hex = [NSMutableString stringWithCapacity:CC_SHA256_DIGEST_LENGTH * 2];
  for (unsigned char byte : digest) [hex appendFormat:@"%02x", byte];
  return hex;
}

}  // namespace

// The controller's delegate and presentation-context provider. It keeps itself (selfHold) and the
// controller alive until the first callback; any later callback for the same request is ignored.
@interface AppleSignInDelegate : NSObject <ASAuthorizationControllerDelegate, ASAuthorizationControllerPresentationContextProviding>
@property(nonatomic, copy) void (^onFinish)(NSString* json);
@property(nonatomic, strong, nullable) ASAuthorizationController* controller;
@property(nonatomic, strong, nullable) AppleSignInDelegate* selfHold;
@property(nonatomic) BOOL didFire;
- (instancetype)initWithOnFinish:(void (^)(NSString* json))onFinish;
@end

@implementation AppleSignInDelegate

- (instancetype)initWithOnFinish:(void (^)(NSString* json))onFinish {
  if ((self = [super init])) {
    _onFinish = [onFinish copy];
    _selfHold = self;
    _didFire = NO;
  }
  return self;
}

- (void)finish:(NSString*)json {
  if (self.didFire) return;
  self.didFire = YES;
  if (self.onFinish) self.onFinish(json);
  self.controller = nil;
  self.selfHold = nil;
}

- (void)authorizationController:(ASAuthorizationController*)controller
    didCompleteWithAuthorization:(ASAuthorization*)authorization {
  if (![authorization.credential isKindOfClass:[ASAuthorizationAppleIDCredential class]]) {
    [self finish:errorJson(@"Unexpected credential type", @"invalid_credential")];
    return;
  }
  ASAuthorizationAppleIDCredential* credential = (ASAuthorizationAppleIDCredential*)authorization.credential;
  NSString* token = credential.identityToken ? [[NSString alloc] initWithData:credential.identityToken encoding:NSUTF8StringEncoding] : nil;
  if (!token) {
    [self finish:errorJson(@"Apple did not return an identity token", @"missing_id_token")];
    return;
  }
  NSMutableDictionary* result = [NSMutableDictionary dictionary];
  result[@"userIdentifier"] = credential.user;
  result[@"identityToken"] = token;
  if (credential.authorizationCode) {
    NSString* code = [[NSString alloc] initWithData:credential.authorizationCode encoding:NSUTF8StringEncoding];
    if (code) result[@"authorizationCode"] = code;
  }
  if (credential.email) result[@"email"] = credential.email;
  if (credential.fullName) {
    NSString* name = [NSPersonNameComponentsFormatter localizedStringFromPersonNameComponents:credential.fullName
                                                                                        style:NSPersonNameComponentsFormatterStyleLong
                                                                                      options:0];
    name = [name stringByTrimmingCharactersInSet:[NSCharacterSet whitespaceAndNewlineCharacterSet]];
    if (name.length > 0) result[@"fullName"] = name;
  }
  NSString* json = nil;
  @try {
    NSError* error = nil;
    NSData* data = [NSJSONSerialization dataWithJSONObject:result options:0 error:&error];
    if (!data) {
      [self finish:errorJson([@"Failed to serialize Apple response: " stringByAppendingString:error.localizedDescription ?: @""],
                             @"serialize_failed")];
      return;
    }
    json = [[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding] ?: @"{}";
  } @catch (NSException* exception) {
    [self finish:errorJson([@"Failed to serialize Apple response: " stringByAppendingString:exception.reason ?: @""],
                           @"serialize_failed")];
    return;
  }
  [self finish:json];
}

- (void)authorizationController:(ASAuthorizationController*)controller didCompleteWithError:(NSError*)error {
  NSString* message = error.localizedDescription ?: @"";
  NSString* code = @"auth_error";
  if ([error.domain isEqualToString:ASAuthorizationErrorDomain]) {
    switch (error.code) {
      case 1001:
        message = @"User cancelled Apple Sign-In";
        code = @"user_cancelled";
        break;
      case 1004: code = @"auth_failed"; break;
      case 1002: code = @"invalid_response"; break;
      case 1003: code = @"not_handled"; break;
      case 1000: code = @"unknown"; break;
      default: break;
    }
  }
  [self finish:errorJson(message, code)];
}

- (ASPresentationAnchor)presentationAnchorForAuthorizationController:(ASAuthorizationController*)controller {
  if (NSApp.keyWindow) return NSApp.keyWindow;
  if (NSApp.mainWindow) return NSApp.mainWindow;
  for (NSWindow* window in NSApp.windows) {
    if (window.isVisible) return window;
  }
  return [[NSWindow alloc] init];
}

@end

extern "C" {

char* apple_signin_is_supported(void) { return vask::signin::allocCString(R"({"supported":true})"); }

char* apple_signin_sign_in(const char* nonce) {
  @autoreleasepool {
    NSString* ownedNonce = nonce ? [NSString stringWithUTF8String:nonce] : nil;
    __block NSString* box = nil;
    dispatch_semaphore_t done = dispatch_semaphore_create(0);

    dispatch_async(dispatch_get_main_queue(), ^{
      ASAuthorizationAppleIDProvider* provider = [[ASAuthorizationAppleIDProvider alloc] init];
      ASAuthorizationAppleIDRequest* request = [provider createRequest];
      request.requestedScopes = @[ ASAuthorizationScopeFullName, ASAuthorizationScopeEmail ];
      if (ownedNonce.length > 0) request.nonce = sha256Hex(ownedNonce);

      AppleSignInDelegate* delegate = [[AppleSignInDelegate alloc] initWithOnFinish:^(NSString* json) {
        box = json;
        dispatch_semaphore_signal(done);
      }];
      ASAuthorizationController* controller = [[ASAuthorizationController alloc] initWithAuthorizationRequests:@[ request ]];
      controller.delegate = delegate;
      controller.presentationContextProvider = delegate;
      delegate.controller = controller;
      os_log(OS_LOG_DEFAULT, "[AppleSignIn] performRequests on %{public}s thread; controller pinned",
             NSThread.isMainThread ? "main" : "non-main");
      [controller performRequests];
    });

    dispatch_semaphore_wait(done, DISPATCH_TIME_FOREVER);
    if (!box) return vask::signin::jsonError("No result from Apple Sign-In", "no_result");
    return vask::signin::allocCString(box.UTF8String ?: "");
  }
}

void apple_signin_free_string(char* text) { std::free(text); }

}  // extern "C"
