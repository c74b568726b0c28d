#pragma once
// Finds the UI font file. The UI text is Simplified Chinese, so the font must cover CJK:
// WenQuanYi Micro Hei from the Debian package fonts-wqy-microhei.
// - Order: the GR_FONT_FILE environment variable, fontconfig (`fc-match`), then known paths.
// - fontconfig answers with a fallback font when the family is missing; that answer is
//   refused unless its family matches, so a Latin-only font never slips in.
#include <string>
#include <vector>

namespace gr {

struct FontQuery {
  std::string family = "WenQuanYi Micro Hei";
  std::string package = "fonts-wqy-microhei";  // named in the error when nothing is found
  bool useEnvironment = true;
  bool useFontconfig = true;
  std::vector<std::string> knownPaths = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
      "/usr/share/fonts/TTF/wqy-microhei.ttc",
      "/system/fonts/NotoSansCJK-Regular.ttc",  // Android
  };
};

// The font file path, or "" with `error` telling which package to install.
std::string locateFont(const FontQuery& query, std::string* error);

}  // namespace gr
