// Preference store costs the game pays on the main thread (goals: an unchanged set under 1 us,
// a changed durable set under 20 us).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_prefs.h"

namespace {

// Times reads, writes and opening of the SQLite preference store. Each benchmark builds a
// BenchStore, which seeds 300 integers in a new temporary folder and deletes that folder when it
// goes out of scope. The set benchmarks differ in whether the value repeats, which separates the
// cost of an unchanged set from that of a real change.
class BenchStore {
 public:
  BenchStore() {
    // mkdtemp replaces the X's in this buffer, so pattern holds the real folder name once the call
    // succeeds.
    std::string pattern = (std::filesystem::temp_directory_path() / "gr-prefs-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    prefs_ = gr::SqlitePrefs::open(dir_);
    // A store the size of a played game's.
    for (int i = 0; i < 300; ++i) prefs_->setInt("PelmaquorinSave_Key_" + std::to_string(i), i);
  }
  ~BenchStore() {
    // The store goes first so that its files are closed before the folder is removed; the
    // error_code overload reports failure without throwing from the destructor.
    prefs_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  gr::SqlitePrefs* get() { return prefs_.get(); }

 private:
  std::string dir_;
  std::unique_ptr<gr::SqlitePrefs> prefs_;
};

void BM_PrefsUnchangedSetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  const std::string key = "PelmaquorinSave_Key_150";
  // Seeding stored each index under its own key, so key 150 already holds 150 and the loop never
  // changes it.
  for (auto _ : state) store.get()->setInt(key, 150);
  // Taking off the 300 seeding writes leaves those made by the loop; zero means that unchanged
  // sets did not reach SQL.
  state.counters["sql_writes"] = double(store.get()->writeCount() - 300);
}
BENCHMARK(BM_PrefsUnchangedSetInt);

void BM_PrefsUnchangedSetString(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  const std::string key = "PelmaquorinSave_Mission_Girl_1";
  const std::string value = "0_3,1_2,2_0,3_1,4_0,5_7";
  // This untimed first set makes every timed one a repeat.
  store.get()->setString(key, value);
  for (auto _ : state) store.get()->setString(key, value);
}
BENCHMARK(BM_PrefsUnchangedSetString);

void BM_PrefsChangedSetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  const std::string key = "Total_Coin";
  int coins = 0;
  for (auto _ : state) store.get()->setInt(key, ++coins);
}
BENCHMARK(BM_PrefsChangedSetInt);

void BM_PrefsChangedSetFloat(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  const std::string key = "PelmaquorinSave_Current_Exp";
  float exp = 0.0f;
  // Steps of 0.5 are exact in a float up to 8388608, so up to there each set brings a new value.
  for (auto _ : state) store.get()->setFloat(key, exp += 0.5f);
}
BENCHMARK(BM_PrefsChangedSetFloat);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  const std::string key = "PelmaquorinSave_Key_42";
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->getInt(key));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open the store");
  const std::string key = "PelmaquorinSave_Mission_Girl_1";
  store.get()->setString(key, "0_3,1_2,2_0,3_1,4_0,5_7");
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->getString(key));
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsOpen(benchmark::State& state) {
  BenchStore seeded;  // then reopen its folder: lock, schema check, load of 300 values
  if (!seeded.get()) return state.SkipWithError("cannot open the store");
  const std::string dir = std::filesystem::path(seeded.get()->path()).parent_path().string();
  // Closed before the loop so that the reopening can take the lock; the object itself lives on to
  // remove the folder at the end.
  seeded.get()->close();
  gr::log::setStderr(false);
  // The returned store is a temporary, destroyed before the next open, so each iteration also pays
  // for closing it.
  for (auto _ : state) benchmark::DoNotOptimize(gr::SqlitePrefs::open(dir));
  gr::log::setStderr(true);
}
BENCHMARK(BM_PrefsOpen);

}  // namespace
