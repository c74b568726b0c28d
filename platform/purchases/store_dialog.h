#pragma once
// StoreDialog: the behaviour on the local store's confirmation dialog. Wires its two buttons
// and Escape (Android's back) to the store's answer, and tells the store when the dialog goes
// away unanswered.
#include <string>

#include "engine/scene/behaviour.h"

namespace platform {

class LocalStore;
struct StoreProduct;

class StoreDialog : public gr::Behaviour {
 public:
  explicit StoreDialog(LocalStore* owner) : owner_(owner) {}

  // Builds the dialog for `product` under a new persistent root; nullptr (logged) when it
  // cannot be built.
  static StoreDialog* show(gr::Engine& engine, LocalStore* owner, const StoreProduct& product);

  void release() { owner_ = nullptr; }  // answered, or the store is gone
  void update() override;
  void onDestroy() override;

 private:
  bool wire();

  LocalStore* owner_;
};

}  // namespace platform
