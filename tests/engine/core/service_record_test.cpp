/*
 * Checks when an engine destroys the service record it owns: on replacement, on clearing, and at
 * its own end after the scene. The records and a behaviour write to a shared log, and the tests
 * compare its order.
 */
#include "engine/core/service_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// A record that notes when it closes and whether the engine still offered it then.
class ProbeRecord final : public ServiceRecord {
 public:
  ProbeRecord(Engine& engine, std::string name, std::vector<std::string>& log)
      : engine_(engine), name_(std::move(name)), log_(log) {}
  ~ProbeRecord() override {
    // Compared inside the destructor: a match would mean the engine still offers a record that is
    // being destroyed.
    log_.push_back(name_ + (engine_.services() == this ? " closed while installed" : " closed"));
  }

 private:
  Engine& engine_;
  std::string name_;
  std::vector<std::string>& log_;
};

class NotesDestroy final : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void onDestroy() override { log->push_back(engine().services() ? "scene torn down, services there" : "no services"); }
};

TEST(EngineServices, ReplacingTheRecordClosesTheOldOneOutOfTheSlot) {
  // Declared before the engine, because locals die in reverse order and the records write here
  // from their destructors.
  std::vector<std::string> log;
  Engine engine;
  engine.setServices(std::make_unique<ProbeRecord>(engine, "first", log));
  auto second = std::make_unique<ProbeRecord>(engine, "second", log);
  ProbeRecord* secondPtr = second.get();
  engine.setServices(std::move(second));
  EXPECT_EQ(engine.services(), secondPtr);
  engine.setServices(nullptr);
  EXPECT_EQ(engine.services(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"first closed", "second closed"}));
}

TEST(EngineServices, TheEngineClosesItsRecordAfterTheScenesTeardown) {
  std::vector<std::string> log;
  {
    // The inner block ends the engine first, so both closing notes are in the log when it is
    // checked.
    Engine engine;
    engine.setServices(std::make_unique<ProbeRecord>(engine, "record", log));
    engine.scene().createNode("Watcher").addComponent<NotesDestroy>().log = &log;
    engine.frame(1.0f / 60.0f);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"scene torn down, services there", "record closed"}));
}

}  // namespace
}  // namespace gr
