#pragma once
// Whether a D-Bus session bus answers at all, found out with plain sockets and a deadline. The
// bus library blocks without a limit while it registers with a bus that accepted the connection
// and then never speaks; this probe asks the first question of the handshake and gives up when
// the answer does not come in time, so the bus library is only ever used on a bus that answers.
#include <string>
#include <string_view>

namespace vask::dbus {

enum class BusProbe {
  Answers,      // the bus accepted our credentials: safe to connect to
  Absent,       // nothing there, refused, or silent until the deadline
  Unsupported,  // an address kind this probe cannot check (left to the bus library)
};

// `address` is a DBUS_SESSION_BUS_ADDRESS value ("unix:path=...;unix:abstract=...,guid=...");
// the first unix address is tried. `why` (optional) receives a short reason for Absent.
BusProbe probeBusAddress(std::string_view address, int timeoutMs, std::string* why = nullptr);

// The session bus of this process: DBUS_SESSION_BUS_ADDRESS, or $XDG_RUNTIME_DIR/bus without it.
BusProbe probeSessionBus(int timeoutMs, std::string* why = nullptr);

}  // namespace vask::dbus
