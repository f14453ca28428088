/*
 * Answers, once per process, whether the session bus may be used. All shared state lives in one
 * static `State` behind a mutex. The first `whenKnown` call queues its callback and starts `probe`
 * on the global thread pool. `probe` stores the outcome, takes every queued waiter and hands them
 * to `deliver`, which posts them to the application object's thread. Callers that arrive after the
 * outcome is stored are posted their answer directly, so a callback never runs inside `whenKnown`.
 */
#include "dbus/session_bus.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "dbus/session_bus_probe.h"

namespace vask::dbus {

namespace {

struct Waiter {
  QPointer<QObject> receiver;
  std::function<void(bool)> done;
};

struct State {
  std::mutex mutex;
  bool started = false;
  std::optional<bool> usable;
  std::vector<Waiter> waiting;
};

State& state() {
  static State s;
  return s;
}

// The queued invoke runs the callbacks later on the application's thread. A `QPointer` that has
// gone null skips its callback. With no application instance, the waiters are dropped.
void deliver(std::vector<Waiter> waiters, bool usable) {
  QObject* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [waiters = std::move(waiters), usable] {
        for (const auto& w : waiters) {
          if (w.receiver) w.done(usable);
        }
      },
      Qt::QueuedConnection);
}

void probe() {
  std::string why;
  const BusProbe outcome = probeSessionBus(kSessionBusDeadlineMs, &why);
  // An address kind the probe cannot read is left to the bus library, as before.
  const bool usable = outcome != BusProbe::Absent;
  if (outcome == BusProbe::Absent) std::fprintf(stderr, "vask-terminal: the session bus is not used in this run: %s\n", why.c_str());
  std::vector<Waiter> waiters;
  {
    std::lock_guard lock(state().mutex);
    state().usable = usable;
    // The list is swapped out under the lock and delivered after it is released. Any waiter that
    // arrives after this point sees `usable` set and is answered directly.
    waiters.swap(state().waiting);
  }
  deliver(std::move(waiters), usable);
}

}  // namespace

void SessionBus::whenKnown(QObject* receiver, std::function<void(bool usable)> done) {
  bool start = false;
  {
    std::lock_guard lock(state().mutex);
    if (state().usable) {
      deliver({Waiter{receiver, std::move(done)}}, *state().usable);
      return;
    }
    state().waiting.push_back(Waiter{receiver, std::move(done)});
    // `started` makes sure that only the first caller schedules a probe, however many callers
    // queue before it ends.
    start = !state().started;
    state().started = true;
  }
  if (start) QThreadPool::globalInstance()->start(probe);
}

std::optional<bool> SessionBus::known() {
  std::lock_guard lock(state().mutex);
  return state().usable;
}

}  // namespace vask::dbus
