#pragma once
// The two handlers of a fatal failure — an exception that reaches std::terminate, or one of the
// fatal signals (segmentation fault, abort, bus error, illegal instruction, floating-point error):
//
//  1. the reporting handler, installed with the client: records the failure (a full report for an
//     uncaught exception, a crash record in the spool for a signal) and then hands over to
//     whatever was installed before it (in the end the system's default: the process dies);
//  2. the shell's panic hook, installed in front of it: prints the one panic line on standard
//     error and hands over to the reporting handler.
//
// Each failure is printed and recorded once, even when the terminate path ends in abort().
#include <source_location>
#include <string_view>

namespace vask::crash {

class ReportingClient;
class CrashRecordWriter;

// Both stay referenced until the process ends or uninstallReporting() runs.
void installReportingHandlers(ReportingClient& client, const CrashRecordWriter& records);
// Stops recording (the guard does this before the client goes away); the hooks stay in place.
void uninstallReporting();

// Takes the installed terminate handler and signal actions and puts the shell's hook in front.
void installPanicHook();

// An explicit fatal failure with a known location: printed, reported, then the process aborts.
[[noreturn]] void panic(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace vask::crash
