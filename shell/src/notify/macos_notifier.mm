// macOS only: compiled by macOS builds, not by the Linux build here (no UserNotifications
// framework on this machine). Permission is the system's; the first probe asks for it.
#include "notify/macos_notifier.h"

#import <Foundation/Foundation.h>
#import <UserNotifications/UserNotifications.h>

#include <QMetaObject>
#include <QCoreApplication>

namespace vask::notify {

namespace {

// Hops a completion from the framework's queue to the main thread.
template <typename F>
void onMain(F f) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

class MacNotifier final : public Notifier {
 public:
  void probe(std::function<void(bool, std::string)> done) override {
    UNUserNotificationCenter* center = [UNUserNotificationCenter currentNotificationCenter];
    [center requestAuthorizationWithOptions:(UNAuthorizationOptionAlert | UNAuthorizationOptionSound)
                          completionHandler:^(BOOL granted, NSError* error) {
                            std::string why = error ? std::string(error.localizedDescription.UTF8String)
                                                    : std::string("notifications are turned off for Vask Terminal in System Settings");
                            onMain([done, granted, why] { done(granted, granted ? std::string() : why); });
                          }];
  }

  void show(const Notification& notification, std::function<void(std::optional<std::uint32_t>, std::string)> done) override {
    const std::uint32_t id = nextId_++;
    UNMutableNotificationContent* content = [[UNMutableNotificationContent alloc] init];
    content.title = [NSString stringWithUTF8String:notification.title.c_str()];
    content.body = [NSString stringWithUTF8String:notification.body.c_str()];
    NSString* identifier = [NSString stringWithFormat:@"vask-%u", id];
    UNNotificationRequest* request = [UNNotificationRequest requestWithIdentifier:identifier content:content trigger:nil];
    [[UNUserNotificationCenter currentNotificationCenter]
        addNotificationRequest:request
         withCompletionHandler:^(NSError* error) {
           std::string message = error ? std::string(error.localizedDescription.UTF8String) : std::string();
           onMain([done, id, message] { done(message.empty() ? std::optional<std::uint32_t>(id) : std::nullopt, message); });
         }];
  }

  void close(std::uint32_t id) override {
    NSString* identifier = [NSString stringWithFormat:@"vask-%u", id];
    [[UNUserNotificationCenter currentNotificationCenter] removeDeliveredNotificationsWithIdentifiers:@[ identifier ]];
  }

 private:
  std::uint32_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<Notifier> makeMacNotifier() { return std::make_unique<MacNotifier>(); }

}  // namespace vask::notify
