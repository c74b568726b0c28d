// The colour-tag parser behind Text::runs().
// - <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (quotes allowed) and the short <#RRGGBB[AA]>
//   push a colour; </color> pops one. Tags nest.
// - An opening tag left open colours the rest of the text (game strings rely on it:
//   "<color=#FFFF00> 12K <#0000FF> ft").
// - Anything else that looks like a tag (unknown name, bad colour, </color> with nothing open,
//   a '<' without '>') stays as literal text.
// - A tag's alpha multiplies the text's own alpha, so fading a label fades its coloured words.
#include <string_view>

#include "engine/ui/html_color.h"
#include "engine/ui/text.h"

namespace gr {

namespace {

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The colour an opening tag names, or nothing when `tag` (the text between '<' and '>') is not one.
std::optional<glm::vec4> openingTag(std::string_view tag) {
  if (tag.starts_with("color=")) return parseHtmlColor(unquote(tag.substr(6)));
  if (tag.starts_with('#')) return parseHtmlColor(tag);
  return std::nullopt;
}

class RunBuilder {
 public:
  explicit RunBuilder(std::vector<TextRun>& out) : out_(out) {}
  void append(std::string_view s, const glm::vec4& color) {
    if (s.empty()) return;
    if (!out_.empty() && out_.back().color == color)
      out_.back().text += s;
    else
      out_.push_back({std::string(s), color});
  }

 private:
  std::vector<TextRun>& out_;
};

}  // namespace

std::vector<TextRun> parseRichText(const std::string& text, const glm::vec4& baseColor) {
  std::vector<TextRun> runs;
  RunBuilder builder(runs);
  std::vector<glm::vec4> stack{baseColor};
  const std::string_view s(text);
  size_t literalStart = 0;
  size_t i = 0;
  auto flush = [&](size_t end) { builder.append(s.substr(literalStart, end - literalStart), stack.back()); };
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = s.find('>', i + 1);
    if (close == std::string_view::npos) break;  // the rest is literal
    const std::string_view tag = s.substr(i + 1, close - i - 1);
    if (tag == "/color" && stack.size() > 1) {
      flush(i);
      stack.pop_back();
    } else if (auto c = openingTag(tag)) {
      flush(i);
      stack.push_back(glm::vec4(glm::vec3(*c), c->a * baseColor.a));
    } else {
      ++i;  // not a tag: keep the '<' and look for a real tag after it
      continue;
    }
    i = close + 1;
    literalStart = i;
  }
  flush(s.size());
  return runs;
}

}  // namespace gr
