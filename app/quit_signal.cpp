/*
 * SIGINT and SIGTERM only set one flag, which the run loops poll, so teardown happens in normal
 * code and not inside a signal handler.
 */
#include "app/quit_signal.h"

#include <csignal>

namespace gr::app {
namespace {

volatile std::sig_atomic_t gQuit = 0;

void onQuitSignal(int) { gQuit = 1; }

}  // namespace

void installQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool quitSignalled() { return gQuit != 0; }

}  // namespace gr::app
