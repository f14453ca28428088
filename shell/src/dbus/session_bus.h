#pragma once
// The one way the shell's services learn whether the session bus may be used. The first caller
// starts a probe off the main thread (bounded by its deadline); everyone is told the outcome on
// the main thread. Until a probe has said the bus answers, no code on the main thread touches
// the bus library, which could otherwise block the event loop for good on a bus that never speaks.
#include <QObject>
#include <functional>
#include <optional>

namespace vask::dbus {

// How long the probe waits for the bus to answer before it counts as absent for the whole run.
inline constexpr int kSessionBusDeadlineMs = 1500;

class SessionBus {
 public:
  // Calls `done(usable)` on the main thread, later (never from inside this call), unless
  // `receiver` is gone by then.
  static void whenKnown(QObject* receiver, std::function<void(bool usable)> done);

  // The outcome when the probe has finished, nullopt before that.
  static std::optional<bool> known();
};

}  // namespace vask::dbus
