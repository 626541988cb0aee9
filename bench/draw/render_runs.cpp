#include "bench/draw/render_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bench::render {

namespace {

// Two channels (bits 0-7 and 16-23) times a/255, rounded as pixman rounds.
inline uint32_t scale_pair(uint32_t pair, uint32_t a) {
  const uint32_t t = pair * a + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Premultiplied `s` over `d` (the unused byte of RGB24 follows along).
inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t rest = 255 - (s >> 24);
  return s + (scale_pair(d & 0x00FF00FFu, rest) | scale_pair((d >> 8) & 0x00FF00FFu, rest) << 8);
}

// `n` pixels of `in` over `out`, four at a time where it can: the same
// arithmetic in 16-bit lanes.
void blend_run(const uint32_t* in, uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(0x80);
  const auto times = [&](__m128i x, __m128i a) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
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

PictureRuns picture_runs(cairo_surface_t* argb32) {
  PictureRuns r;
  cairo_surface_flush(argb32);
  const unsigned char* data = cairo_image_surface_get_data(argb32);
  const int stride = cairo_image_surface_get_stride(argb32), w = cairo_image_surface_get_width(argb32);
  const int h = cairo_image_surface_get_height(argb32);
  for (int y = 0; y < h; ++y) {
    r.first.push_back(static_cast<int>(r.runs.size()));
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w;) {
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
  r.first.push_back(static_cast<int>(r.runs.size()));
  return r;
}

bool paint_runs(cairo_t* cr, cairo_surface_t* picture, const PictureRuns& runs, int x, int y) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_group_target(cr) != target) return false;
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE)
    return false;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
    return false;
  const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  if (runs.first.size() != static_cast<std::size_t>(h) + 1) return false;
  double ox = 0, oy = 0, sx = 1, sy = 1;
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_surface_get_device_scale(target, &sx, &sy);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (ox != 0 || oy != 0 || sx != 1 || sy != 1 || ctm.xx != 1 || ctm.yy != 1 || ctm.xy != 0 || ctm.yx != 0 ||
      ctm.x0 != 0 || ctm.y0 != 0)
    return false;
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  bool whole = clip->status == CAIRO_STATUS_SUCCESS;
  for (int k = 0; whole && k < clip->num_rectangles; ++k) {
    const cairo_rectangle_t& r = clip->rectangles[k];
    whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
            r.height == std::floor(r.height);
  }
  if (!whole) {
    cairo_rectangle_list_destroy(clip);
    return false;
  }

  cairo_surface_flush(target);
  auto* dst = cairo_image_surface_get_data(target);
  const int dst_stride = cairo_image_surface_get_stride(target);
  const int dw = cairo_image_surface_get_width(target), dh = cairo_image_surface_get_height(target);
  const auto* src = cairo_image_surface_get_data(picture);
  const int src_stride = cairo_image_surface_get_stride(picture);
  for (int k = 0; k < clip->num_rectangles; ++k) {
    const cairo_rectangle_t& r = clip->rectangles[k];
    // The box where the clip, the target and the picture meet.
    const auto within = [](double v, int least, int most) {
      return static_cast<int>(std::clamp(v, static_cast<double>(least), static_cast<double>(most)));
    };
    const int x0 = within(std::max(r.x, static_cast<double>(x)), 0, dw);
    const int x1 = within(std::min(r.x + r.width, static_cast<double>(x) + w), 0, dw);
    const int y0 = within(std::max(r.y, static_cast<double>(y)), 0, dh);
    const int y1 = within(std::min(r.y + r.height, static_cast<double>(y) + h), 0, dh);
    if (x0 >= x1 || y0 >= y1) continue;
    for (int ty = y0; ty < y1; ++ty) {
      const int py = ty - y;
      auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<std::ptrdiff_t>(ty) * dst_stride);
      const auto* in = reinterpret_cast<const uint32_t*>(src + static_cast<std::ptrdiff_t>(py) * src_stride);
      for (int i = runs.first[static_cast<std::size_t>(py)]; i < runs.first[static_cast<std::size_t>(py) + 1]; ++i) {
        const PictureRuns::Run& run = runs.runs[static_cast<std::size_t>(i)];
        const int a = std::max(x0, x + run.x0), b = std::min(x1, x + run.x1);
        if (a >= b) continue;
        if (run.opaque) {
          std::memcpy(out + a, in + (a - x), static_cast<std::size_t>(b - a) * 4);
        } else {
          blend_run(in + (a - x), out + a, b - a);
        }
      }
    }
    cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
  }
  cairo_rectangle_list_destroy(clip);
  return true;
}

}  // namespace bench::render
