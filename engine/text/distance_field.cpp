/*
 * Turns glyph coverage into a distance field by measuring, for each texel, the squared distance to
 * the shape (outer) and to the background (inner). Both grids are seeded from coverage,
 * transformed by columns and then by rows, and their roots subtracted, so inside is positive.
 */
#include "engine/text/distance_field.h"

#include <algorithm>
#include <cmath>

namespace gr {

namespace {

// Finite on purpose: subtracting two real infinities would give NaN in the intersection formula.
constexpr double kInf = 1e20;

// Squared distance transform of one row or column in place (lower envelope of parabolas).
struct Transform1D {
  // f copies the input line, v holds the origins of the parabolas on the envelope, and z the
  // borders between them, hence one more entry.
  std::vector<double> f, z;
  std::vector<int> v;

  explicit Transform1D(int n) : f(n), z(n + 1), v(n) {}

  void run(double* grid, int offset, int stride, int length) {
    for (int q = 0; q < length; ++q) f[q] = grid[offset + q * stride];
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    int k = 0;
    for (int q = 1; q < length; ++q) {
      double s;
      do {
        const int r = v[k];
        // Where parabolas q and r cross: equal heights at 0 and 2 give (4 - 0) / 4 = 1, the
        // midpoint. A crossing at or before z[k] means parabola k is hidden and gets dropped.
        s = (f[q] - f[r] + double(q) * q - double(r) * r) / (2.0 * (q - r));
      } while (s <= z[k] && --k > -1);
      ++k;
      v[k] = q;
      z[k] = s;
      z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < length; ++q) {
      while (z[k + 1] < q) ++k;
      const int r = v[k];
      grid[offset + q * stride] = f[r] + double(q - r) * (q - r);
    }
  }
};

void transform2D(std::vector<double>& grid, int width, int height) {
  Transform1D t(std::max(width, height));
  for (int x = 0; x < width; ++x) t.run(grid.data(), x, width, height);
  for (int y = 0; y < height; ++y) t.run(grid.data(), y * width, 1, width);
}

}  // namespace

std::vector<uint8_t> coverageToDistanceField(const std::vector<uint8_t>& coverage, int width, int height,
                                             float distScale) {
  const size_t n = static_cast<size_t>(width) * height;
  std::vector<uint8_t> out(n, 0);
  if (width <= 0 || height <= 0 || coverage.size() < n) return out;
  std::vector<double> outer(n), inner(n);
  for (size_t i = 0; i < n; ++i) {
    const double a = coverage[i] / 255.0;
    if (a >= 1.0) {
      outer[i] = 0.0, inner[i] = kInf;
    } else if (a <= 0.0) {
      outer[i] = kInf, inner[i] = 0.0;
    } else {
      const double d = 0.5 - a;  // the edge sits about this far from the texel centre
      outer[i] = d > 0 ? d * d : 0.0;
      inner[i] = d < 0 ? d * d : 0.0;
    }
  }
  transform2D(outer, width, height);
  transform2D(inner, width, height);
  for (size_t i = 0; i < n; ++i) {
    const double inward = std::sqrt(inner[i]) - std::sqrt(outer[i]);
    // Coverage of about 0.25 gives d = 0.25, so inward is -0.25 and a distScale of 16 yields 124.
    out[i] = static_cast<uint8_t>(std::clamp(128.0 + inward * distScale, 0.0, 255.0));
  }
  return out;
}

}  // namespace gr
