/*
 * Resolves a link on every call: the stored node when no path is set, otherwise a fresh lookup.
 */
#include "engine/ui/node_link.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {

Node* NodeLink::get(const Node& owner) const {
  if (path_.empty()) return node_;
  Node* n = path_.starts_with('/') ? owner.scene().find(path_) : owner.find(path_);
  return n && !n->destroyed() ? n : nullptr;
}

}  // namespace gr
