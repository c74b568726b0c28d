/*
 * Ties a driver to at most one EventSystem: a repeated register or unregister does nothing, and
 * destruction ends any registration left.
 */
#include "engine/ui/layout_driver.h"

#include "engine/ui/event_system.h"

namespace gr {

LayoutDriver::~LayoutDriver() { unregisterDriver(); }

void LayoutDriver::registerDriver(EventSystem& ui, Node& node) {
  if (driverHost_) return;
  driverHost_ = &ui;
  ui.registerDriver(this, &node);
}

void LayoutDriver::unregisterDriver() {
  if (!driverHost_) return;
  driverHost_->unregisterDriver(this);
  driverHost_ = nullptr;
}

}  // namespace gr
