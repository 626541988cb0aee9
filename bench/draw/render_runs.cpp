/*
 * Finds the stretches of each picture row that hold non-zero pixels, then paints only those onto a
 * canvas. picture_runs scans the picture once and marks each stretch opaque or not; paint_runs
 * clips the stretches, copies the opaque ones and hands the others to blend_run. The table holds
 * positions, not pixels, so it must be built again when the picture changes.
 */
#include "bench/draw/render_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bench::draw {

namespace {

// `n` pixels of `in` over `out`, four at a time where it can: the same
// arithmetic in 16-bit lanes.
void blend_run(const uint32_t* in, uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(0x80);
  // Divides x * a by 255, rounded, without a division: 200 * 100 + 128 = 20128, plus its own high
  // byte 78 is 20206, and the shift leaves 78. The largest sum, 65407, still fits an unsigned
  // 16-bit lane.
  const auto times = [&](__m128i x, __m128i a) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
    // Spreads each pixel's alpha, its fourth lane, over all four lanes.
    const __m128i rest_lo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s_lo, 0xFF), 0xFF));
    const __m128i rest_hi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s_hi, 0xFF), 0xFF));
    const __m128i lo = _mm_add_epi16(s_lo, times(_mm_unpacklo_epi8(d, zero), rest_lo));
    const __m128i hi = _mm_add_epi16(s_hi, times(_mm_unpackhi_epi8(d, zero), rest_hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = over(in[i], out[i]);
}

}  // namespace

PictureRuns picture_runs(const Image& argb32) {
  PictureRuns r;
  const int w = argb32.width(), h = argb32.height();
  for (int y = 0; y < h; ++y) {
    r.first.push_back(static_cast<int>(r.runs.size()));
    const uint32_t* row = argb32.row32(y);
    for (int x = 0; x < w;) {
      // Tests the whole pixel, so one with zero alpha but some colour still joins a blended run.
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const bool opaque = row[x] >> 24 == 255;
      const int start = x;
      while (x < w && row[x] != 0 && (row[x] >> 24 == 255) == opaque) ++x;
      r.runs.push_back({start, x, opaque});
    }
  }
  // The closing entry gives the last row its end; a row showing nothing has two equal entries.
  r.first.push_back(static_cast<int>(r.runs.size()));
  return r;
}

void paint_runs(const Canvas& canvas, const Image& picture, const PictureRuns& runs, int x, int y) {
  Image& target = *canvas.target;
  if (target.format() == Format::a8 || picture.format() != Format::argb32) return;
  const int w = picture.width(), h = picture.height();
  // Guards the first[py + 1] lookup below; only the height is checked, not the width.
  if (runs.first.size() != static_cast<std::size_t>(h) + 1) return;
  // The box where the clip, the target and the picture meet.
  const Box box = canvas.clip.meet({0, 0, target.width(), target.height()}).meet({x, y, x + w, y + h});
  if (canvas.measured(box)) return;
  for (int ty = box.y0; ty < box.y1; ++ty) {
    const int py = ty - y;
    uint32_t* out = target.row32(ty);
    const uint32_t* in = picture.row32(py);
    for (int i = runs.first[static_cast<std::size_t>(py)]; i < runs.first[static_cast<std::size_t>(py) + 1]; ++i) {
      const PictureRuns::Run& run = runs.runs[static_cast<std::size_t>(i)];
      // With x = 10, a run [0, 8) and box.x0 = 12, painting starts at 12, from source pixel 2.
      const int a = std::max(box.x0, x + run.x0), b = std::min(box.x1, x + run.x1);
      if (a >= b) continue;
      if (run.opaque) {
        std::memcpy(out + a, in + (a - x), static_cast<std::size_t>(b - a) * 4);
      } else {
        blend_run(in + (a - x), out + a, b - a);
      }
    }
  }
}

}  // namespace bench::draw
