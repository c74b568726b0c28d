#pragma once
// Small shared pieces of the HUD widgets: finding a widget's label and writing a gain on it.
#include <string>

namespace gr {
class Node;
class Text;
}  // namespace gr

namespace widgets {

// The Text on `node`, else the first one below it (inactive ones included); nullptr when none.
gr::Text* labelOn(gr::Node& node);

// "+" and the compact money text of `value` ("+12", "+1,23K").
std::string plusMoney(int value);

// Sets the label's text only when it changed (labels are rewritten every frame).
void setLabel(gr::Text* label, const std::string& text);

}  // namespace widgets
