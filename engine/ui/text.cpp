/*
 * Splits a label's tagged string into coloured runs and loads the label's fields from JSON. The
 * parse is repeated on each call with the current text and color, so changing either needs no
 * refresh step.
 */
#include "engine/ui/text.h"

#include "engine/ui/ui_json.h"

namespace gr {

std::vector<TextRun> Text::runs() const { return parseRichText(text, color); }

std::string Text::plainText() const {
  std::string out;
  for (const TextRun& r : runs()) out += r.text;
  return out;
}

void Text::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  readGraphic(in);
  in.read("text", text);
  in.read("fontSize", fontSize);
  // A name outside this table, matched case-sensitively, leaves align as it was and is reported by
  // finish().
  in.readEnum("align", align,
              {{"TopLeft", TextAlign::TopLeft},
               {"Top", TextAlign::Top},
               {"TopRight", TextAlign::TopRight},
               {"Left", TextAlign::Left},
               {"Center", TextAlign::Center},
               {"Right", TextAlign::Right},
               {"BottomLeft", TextAlign::BottomLeft},
               {"Bottom", TextAlign::Bottom},
               {"BottomRight", TextAlign::BottomRight}});
  in.read("wrap", wrap);
  in.read("bestFit", bestFit);
  in.read("minSize", minSize);
  in.readColor("outlineColor", outlineColor);
  in.read("outlineWidth", outlineWidth);
  in.read("bold", bold);
  in.finish();
}

}  // namespace gr
