// vask-server: the reference API server of Vask Terminal.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <thread>

#include "app.h"
#include "log.h"

int main(int argc, char** argv) {
  auto parsed = vask::parseArgs(argc, argv);
  if (!parsed.config) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }

  ::umask(077);  // the database, key and outbox are readable by this user only

  // Signals are taken by one thread with sigwait; every other thread inherits the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    vask::App app(std::move(*parsed.config));
    app.bind();
    std::thread waiter([&app, signals] {
      int sig = 0;
      sigwait(&signals, &sig);
      vask::log::info("shutdown", {{"signal", sig == SIGINT ? "SIGINT" : "SIGTERM"}});
      app.stop();
    });
    app.run();
    // run() also returns when the socket fails; wake the waiter so it can finish.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
  } catch (const std::exception& e) {
    vask::log::error("startup_failed", {{"error", e.what()}});
    return 1;
  }
  return 0;
}
