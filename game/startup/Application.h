#pragma once
// Application: the screen settings the start-up asks of the device (frame-rate target, screen
// sleep). The desktop runs at the display's refresh with the screen awake, so these are
// recorded for the presenter and a phone port to apply.
struct Application {
  static constexpr int kNeverSleep = -1;

  static inline int targetFrameRate = -1;  // -1: the platform's default
  static inline int sleepTimeout = 0;      // seconds; kNeverSleep: the screen stays on

  // What both loading controllers do first.
  static void applyLoadingSettings() {
    targetFrameRate = 60;
    sleepTimeout = kNeverSleep;
  }
};
