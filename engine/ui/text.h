#pragma once
// Text: a UI label. `text` may carry colour tags <color=#RRGGBB[AA]>..</color> and <#RRGGBB>;
// runs() gives the parsed coloured runs (the renderer draws them, tests read them).
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace gr {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextRun {
  std::string text;  // UTF-8
  glm::vec4 color;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 36.0f;  // reference pixels
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  bool bestFit = false;  // shrink down to minSize until it fits its rect
  float minSize = 10.0f;
  glm::vec4 outlineColor{0.0f};  // alpha 0: no outline
  float outlineWidth = 0.0f;
  bool bold = false;

  void setText(std::string t) { text = std::move(t); }
  // Parsed colour runs of `text` (tags removed); the default colour is `color`.
  std::vector<TextRun> runs() const;
  // `text` with tags removed.
  std::string plainText() const;

  void deserialize(const nlohmann::json& data) override;
};

// Parses the colour tags; malformed tags are kept as literal text.
std::vector<TextRun> parseRichText(const std::string& text, const glm::vec4& baseColor);

}  // namespace gr
