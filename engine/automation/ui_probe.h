#pragma once
// What the automation protocol reads from a node's UI components, and its tap on a button.
// Kept apart from the session so the protocol does not know each UI component's layout.
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace gr {
class Engine;
class Node;
}  // namespace gr

namespace gr::automation {

struct NodeProbe {
  std::optional<std::string> text;   // the node's Text (else the first Text below it)
  std::optional<float> fill;         // the node's Image fill amount
  std::optional<bool> interactable;  // the node's Button
  std::optional<glm::vec2> screen;   // reference pixels: a UI rect's centre, or where the view
                                     // camera shows a 3D node (none behind it or without one)
};

NodeProbe probeNode(Engine& engine, Node& node);

// Taps the node's button through the real pointer path (touch down and up at its centre, one
// frame of `dt` each). Fails, naming the reason, when the node has no interactable button or
// another node takes the hit. Returns the tap point in reference pixels.
std::optional<glm::vec2> clickButton(Engine& engine, Node& node, float dt, std::string* error);

}  // namespace gr::automation
