/*
 * The process entry point; its exit code is whatever the run returns.
 */
#include "app/game_app.h"

int main(int argc, char** argv) { return gr::app::runGymRise(argc, argv); }
