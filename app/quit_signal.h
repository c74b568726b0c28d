#pragma once
// SIGINT and SIGTERM ask the run to end with the same clean teardown as closing the window.
// SIGPIPE is ignored: a reader that went away is seen as a failed write, not a killed game.
namespace gr::app {

void installQuitSignals();
bool quitSignalled();

}  // namespace gr::app
