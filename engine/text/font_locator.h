#pragma once
// Finds the UI font file. The UI text is Simplified Chinese, so the font must cover CJK:
// WenQuanYi Micro Hei from the Debian package fonts-wqy-microhei. Hindi labels need a second
// font, Noto Sans Devanagari (fonts-noto-core): devanagariFontQuery().
// - Order: the environment variable (GR_FONT_FILE for the UI font), fontconfig (`fc-match`),
//   then known paths.
// - fontconfig answers with a fallback font when the family is missing; that answer is
//   refused unless its family matches, so a Latin-only font never slips in.
#include <string>
#include <vector>

namespace gr {

struct FontQuery {
  std::string family = "WenQuanYi Micro Hei";
  std::string package = "fonts-wqy-microhei";  // named in the error when nothing is found
  std::string environment = "GR_FONT_FILE";    // names a file that wins over everything
  bool useEnvironment = true;
  bool useFontconfig = true;
  std::vector<std::string> knownPaths = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
      "/usr/share/fonts/TTF/wqy-microhei.ttc",
      "/system/fonts/NotoSansCJK-Regular.ttc",  // Android
  };
};

// The Devanagari font (GR_DEVANAGARI_FONT_FILE overrides it).
FontQuery devanagariFontQuery();

// The font file path, or "" with `error` telling which package to install.
std::string locateFont(const FontQuery& query, std::string* error);

}  // namespace gr
