#pragma once
// The one log of the whole game: levels, to stderr and to a rotating file in the data folder.
// - Lines read "HH:MM:SS.mmm L [category] message"; errors follow
//   "Failed to <operation> '<resource>': <reason>".
// - Thread-safe; a test can capture lines with setCapture().
#include <functional>
#include <string>
#include <string_view>

namespace gr::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void write(Level level, std::string_view category, std::string_view message);
inline void debug(std::string_view c, std::string_view m) { write(Level::Debug, c, m); }
inline void info(std::string_view c, std::string_view m) { write(Level::Info, c, m); }
inline void warning(std::string_view c, std::string_view m) { write(Level::Warning, c, m); }
inline void error(std::string_view c, std::string_view m) { write(Level::Error, c, m); }

void setMinLevel(Level level);  // lines below it are dropped (stderr and file)
void setStderr(bool enabled);   // tests and tools silence the console
// Opens "<dir>/gymrise.log", rotating the previous one to gymrise.1.log (kept: 3 files).
bool openFile(const std::string& dir);
void closeFile();
void flush();
// Every line written goes to `sink` too (nullptr removes it); tests read what was logged.
void setCapture(std::function<void(Level, std::string_view category, std::string_view message)> sink);

}  // namespace gr::log
