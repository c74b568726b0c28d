// Cost of laying out a HUD label by script: Chinese and Latin take the unshaped path; Hindi
// goes through HarfBuzz. Compare BM_LayoutChinese with BM_LayoutHindi for the shaping cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/text/font.h"
#include "engine/text/text_layout.h"

namespace {

const gr::Font* font() {
  static const std::unique_ptr<gr::Font> loaded = [] {
    std::string error;
    return gr::Font::loadDefault(&error);
  }();
  return loaded.get();
}

void layout(benchmark::State& state, const char* text) {
  if (!font()) {
    state.SkipWithError("no UI font installed");
    return;
  }
  gr::TextStyle style;
  style.fontSize = 40.0f;
  style.width = 420.0f;
  for (auto _ : state) benchmark::DoNotOptimize(gr::layoutText(*font(), text, style));
}

void BM_LayoutChinese(benchmark::State& state) {
  layout(state, "\u89C2\u770B\u89C6\u9891\u514D\u8D39\u9886\u53D6\u91D1\u5E01");
}
void BM_LayoutLatin(benchmark::State& state) { layout(state, "Watch a video for free coins"); }
// वीडियो देखें और मुफ़्त सिक्के पाएँ
void BM_LayoutHindi(benchmark::State& state) {
  layout(state,
         "\u0935\u0940\u0921\u093F\u092F\u094B \u0926\u0947\u0916\u0947\u0902 \u0914\u0930 "
         "\u092E\u0941\u092B\u093C\u094D\u0924 \u0938\u093F\u0915\u094D\u0915\u0947 \u092A\u093E\u090F\u0901");
}

BENCHMARK(BM_LayoutChinese);
BENCHMARK(BM_LayoutLatin);
BENCHMARK(BM_LayoutHindi);

}  // namespace
