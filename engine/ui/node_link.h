#pragma once
// NodeLink: a reference from a UI component to another node (a slider's fill, a scroll view's
// content), given in the scene file as a path relative to the component's node ("Fill Area/Fill";
// a leading '/' starts at the scene root). Resolved on first use, because the children of a node
// do not exist yet when its components are read. A path is looked up again on every use (a few
// child-name compares), so a linked node that was destroyed and rebuilt is found again and a
// destroyed one is never returned. Code may also set the node directly; then it must outlive
// the link, as any node pointer kept by game code.
#include <string>

namespace gr {

class Node;

class NodeLink {
 public:
  NodeLink() = default;
  explicit NodeLink(std::string path) : path_(std::move(path)) {}
  void setPath(std::string path) {
    path_ = std::move(path);
    node_ = nullptr;
  }
  void set(Node* node) {
    node_ = node;
    path_.clear();
  }
  const std::string& path() const { return path_; }
  // The linked node, resolving the path from `owner`; nullptr when it is missing.
  Node* get(const Node& owner) const;

 private:
  std::string path_;
  Node* node_ = nullptr;
};

}  // namespace gr
