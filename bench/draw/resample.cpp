#include "bench/draw/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench::draw {

namespace {

constexpr int ONE = 1 << 14;

// The source pixels under one output pixel and their weights.
struct Taps {
  int first = 0;
  std::vector<int> weights;
};

// Output pixels [from, to) along an axis of `n` source pixels.
std::vector<Taps> taps_for(int n, double scale, double phase, int from, int to, bool reach_on) {
  std::vector<Taps> out(static_cast<std::size_t>(std::max(0, to - from)));
  std::vector<double> w;
  for (int i = from; i < to; ++i) {
    Taps& t = out[static_cast<std::size_t>(i - from)];
    w.clear();
    int first = 0;
    if (scale <= 1.0) {
      // The footprint [a, b) in source pixels, each weighed by its share.
      const double a = (i - phase) / scale, b = (i + 1 - phase) / scale;
      first = static_cast<int>(std::floor(a));
      const int last = static_cast<int>(std::ceil(b));
      for (int j = first; j < last; ++j)
        w.push_back((std::min(b, j + 1.0) - std::max(a, static_cast<double>(j))) / (b - a));
    } else {
      const double c = (i + 0.5 - phase) / scale - 0.5;
      first = static_cast<int>(std::floor(c));
      const double f = c - first;
      w = {1 - f, f};
    }
    // Only source pixels that exist; an RGB24 source reaches on with its edges.
    double kept = 0, all = 0;
    int lo = n, hi = -1;
    for (std::size_t k = 0; k < w.size(); ++k) {
      const int j = first + static_cast<int>(k);
      all += w[k];
      if (j < 0 || j >= n) continue;
      kept += w[k];
      lo = std::min(lo, j), hi = std::max(hi, j);
    }
    if (hi < lo) {
      t.first = 0;
      continue;
    }
    const double target = reach_on ? all : kept;
    const double norm = reach_on && kept > 0 ? all / kept : 1.0;
    t.first = lo;
    t.weights.assign(static_cast<std::size_t>(hi - lo + 1), 0);
    long sum = 0;
    std::size_t biggest = 0;
    for (int j = lo; j <= hi; ++j) {
      const int v = static_cast<int>(std::lround(w[static_cast<std::size_t>(j - first)] * norm * ONE));
      t.weights[static_cast<std::size_t>(j - lo)] = v;
      sum += v;
      if (v > t.weights[biggest]) biggest = static_cast<std::size_t>(j - lo);
    }
    // The weights add up to what they stand for, so a plain area stays plain.
    t.weights[biggest] += static_cast<int>(std::lround(target * ONE) - sum);
  }
  return out;
}

}  // namespace

int scaled_side(int side, double scale, double phase) {
  return std::max(1, static_cast<int>(std::ceil(side * scale + phase)));
}

Surface resample(const Image& src, const Scaling& s, int margin, Box region) {
  const int w = scaled_side(src.width(), s.sx, s.phase_x), h = scaled_side(src.height(), s.sy, s.phase_y);
  if (region.empty()) region = {0, 0, w, h};
  Surface out = make_surface(src.format(), region.x1 - region.x0, region.y1 - region.y0, margin);
  const bool reach_on = src.format() == Format::rgb24;
  const auto columns = taps_for(src.width(), s.sx, s.phase_x, region.x0, region.x1, reach_on);
  const auto rows = taps_for(src.height(), s.sy, s.phase_y, region.y0, region.y1, reach_on);
  const int channels = src.format() == Format::a8 ? 1 : 4;
  const std::size_t ow = columns.size();
  // In bands of output rows: each band's source rows scaled along their
  // columns, then down the rows, so that the sums held stay a band's, not
  // the picture's (a whole panel's would be four times its size).
  constexpr std::size_t BAND = 32;
  constexpr uint64_t HALF = uint64_t{1} << 27;
  std::vector<uint32_t> across;
  for (std::size_t j0 = 0; j0 < rows.size(); j0 += BAND) {
    const std::size_t j1 = std::min(rows.size(), j0 + BAND);
    int need0 = src.height(), need1 = 0;
    for (std::size_t j = j0; j < j1; ++j) {
      const Taps& t = rows[j];
      if (!t.weights.empty())
        need0 = std::min(need0, t.first), need1 = std::max(need1, t.first + static_cast<int>(t.weights.size()));
    }
    if (need1 <= need0) continue;
    across.resize(static_cast<std::size_t>(need1 - need0) * ow * channels);
    for (int y = need0; y < need1; ++y) {
      uint32_t* dst = &across[static_cast<std::size_t>(y - need0) * ow * channels];
      const uint8_t* row = src.row8(y);
      for (std::size_t i = 0; i < ow; ++i) {
        const Taps& t = columns[i];
        for (int c = 0; c < channels; ++c) {
          uint32_t acc = 0;
          for (std::size_t k = 0; k < t.weights.size(); ++k)
            acc += static_cast<uint32_t>(t.weights[k]) * row[(static_cast<std::size_t>(t.first) + k) * channels + c];
          dst[i * channels + c] = acc;
        }
      }
    }
    for (std::size_t j = j0; j < j1; ++j) {
      const Taps& t = rows[j];
      uint8_t* dst = out->row8(static_cast<int>(j));
      for (std::size_t i = 0; i < ow * channels; ++i) {
        uint64_t acc = 0;
        for (std::size_t k = 0; k < t.weights.size(); ++k)
          acc += static_cast<uint64_t>(t.weights[k]) *
                 across[(static_cast<std::size_t>(t.first - need0) + k) * ow * channels + i];
        dst[i] = static_cast<uint8_t>(std::min<uint64_t>((acc + HALF) >> 28, 255));
      }
    }
  }
  return out;
}

}  // namespace bench::draw
