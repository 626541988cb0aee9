#include "bench/draw/turned_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bench::render {

namespace {

// Two 8-bit channels at a time (bits 0-7 and 16-23): a + (b - a) × f / 256.
inline uint32_t lerp_pair(uint32_t a, uint32_t b, uint32_t f) {
  return ((a * (256 - f) + b * f) >> 8) & 0x00FF00FFu;
}

// Premultiplied ARGB between a and b, f of 256 of the way.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
  return lerp_pair(a & 0x00FF00FFu, b & 0x00FF00FFu, f) | lerp_pair((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, f) << 8;
}

// Two channels times a/255, rounded.
inline uint32_t scale_pair(uint32_t pair, uint32_t a) {
  uint32_t t = pair * a + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// `s` over `d`, both premultiplied (the unused byte of RGB24 follows along).
inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 255) return s;
  const uint32_t ia = 255 - sa;
  return s + (scale_pair(d & 0x00FF00FFu, ia) | scale_pair((d >> 8) & 0x00FF00FFu, ia) << 8);
}

// The bilinear mix of four texels (t00 t10 above, t01 t11 below; fu, fv in
// 256ths), times coverage c/255, over d.
#if defined(__SSE2__)
// Four channels at a time in 16-bit lanes.
inline uint32_t blend_rows(__m128i top_pair, __m128i bottom_pair, uint32_t fu, uint32_t fv, uint32_t c, uint32_t d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(top_pair, zero);
  const __m128i bottom = _mm_unpacklo_epi8(bottom_pair, zero);
  const auto v1 = static_cast<short>(fv), v0 = static_cast<short>(256 - fv);
  const __m128i column = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(v0)), _mm_mullo_epi16(bottom, _mm_set1_epi16(v1))), 8);
  const auto u1 = static_cast<short>(fu), u0 = static_cast<short>(256 - fu);
  const __m128i product = _mm_mullo_epi16(column, _mm_set_epi16(u1, u1, u1, u1, u0, u0, u0, u0));
  __m128i pixel = _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_si128(product, 8)), 8);
  const __m128i half = _mm_set1_epi16(0x80);
  if (c != 255) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixel, _mm_set1_epi16(static_cast<short>(c))), half);
    pixel = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  }
  const __m128i alpha = _mm_shufflelo_epi16(pixel, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  const __m128i under = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(under, rest), half);
  const __m128i kept = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(pixel, kept), zero)));
}
inline uint32_t blend(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu, uint32_t fv, uint32_t c,
                      uint32_t d) {
  return blend_rows(_mm_set_epi32(0, 0, static_cast<int>(t10), static_cast<int>(t00)),
                    _mm_set_epi32(0, 0, static_cast<int>(t11), static_cast<int>(t01)), fu, fv, c, d);
}
// Texels (i, j), (i+1, j) and the two below, read two at a time.
inline uint32_t blend_inside(const uint32_t* p, std::ptrdiff_t stride, uint32_t fu, uint32_t fv, uint32_t c,
                             uint32_t d) {
  const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_unpacklo_epi64(top, bottom), _mm_setzero_si128())) == 0xFFFF) return d;
  return blend_rows(top, bottom, fu, fv, c, d);
}
#else
inline uint32_t blend(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu, uint32_t fv, uint32_t c,
                      uint32_t d) {
  uint32_t s = lerp(lerp(t00, t10, fu), lerp(t01, t11, fu), fv);
  if (c != 255) s = scale_pair(s & 0x00FF00FFu, c) | scale_pair((s >> 8) & 0x00FF00FFu, c) << 8;
  return s == 0 ? d : over(s, d);
}
inline uint32_t blend_inside(const uint32_t* p, std::ptrdiff_t stride, uint32_t fu, uint32_t fv, uint32_t c,
                             uint32_t d) {
  if ((p[0] | p[1] | p[stride] | p[stride + 1]) == 0) return d;
  return blend(p[0], p[1], p[stride], p[stride + 1], fu, fv, c, d);
}
#endif

struct Image {
  uint32_t* data;
  std::ptrdiff_t stride;  // in pixels
  int w, h;
  uint32_t at(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h ? data[y * stride + x] : 0u;
  }
};

Image image_of(cairo_surface_t* s) {
  return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_stride(s) / 4,
          cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
}

// The whole numbers x where lo < a·x + b < hi, as [first, end), within
// [first, end) already given.
void narrow(double a, double b, double lo, double hi, int& first, int& end) {
  if (a == 0) {
    if (!(b > lo && b < hi)) end = first;
    return;
  }
  double x0 = (lo - b) / a, x1 = (hi - b) / a;
  if (x0 > x1) std::swap(x0, x1);
  // One pixel of margin either way: the sampling below checks every texel.
  const double from = std::floor(x0) - 1, to = std::ceil(x1) + 1;
  if (from > first) first = static_cast<int>(std::min(from, static_cast<double>(end)));
  if (to < end) end = static_cast<int>(std::max(to, static_cast<double>(first)));
}

struct Coverage {
  const uint8_t* data = nullptr;  // null: everything is covered
  std::ptrdiff_t stride = 0;
  int x = 0, y = 0, w = 0, h = 0;
  const MaskRuns* runs = nullptr;
};

void paint_span(const Image& src, uint32_t* row, const uint8_t* cover, double au, double bu, double av, double bv,
                int first, int end) {
  constexpr double ONE = 65536.0;
  int64_t u = std::llround((au * first + bu) * ONE), v = std::llround((av * first + bv) * ONE);
  const auto du = static_cast<int64_t>(std::llround(au * ONE)), dv = static_cast<int64_t>(std::llround(av * ONE));
  for (int x = first; x < end; ++x, u += du, v += dv) {
    const uint32_t c = cover == nullptr ? 255u : cover[x];
    if (c == 0) continue;
    const int i = static_cast<int>(u >> 16), j = static_cast<int>(v >> 16);
    const auto fu = static_cast<uint32_t>((u >> 8) & 0xFF), fv = static_cast<uint32_t>((v >> 8) & 0xFF);
    if (static_cast<unsigned>(i) < static_cast<unsigned>(src.w - 1) &&
        static_cast<unsigned>(j) < static_cast<unsigned>(src.h - 1)) {
      row[x] = blend_inside(src.data + j * src.stride + i, src.stride, fu, fv, c, row[x]);
      continue;
    }
    const uint32_t t00 = src.at(i, j), t10 = src.at(i + 1, j), t01 = src.at(i, j + 1), t11 = src.at(i + 1, j + 1);
    if ((t00 | t10 | t01 | t11) == 0) continue;
    row[x] = blend(t00, t10, t01, t11, fu, fv, c, row[x]);
  }
}

void paint_box(const Image& dst, const Image& src, const SourceBox& part, const Coverage& mask,
               const cairo_matrix_t& inv, int bx0, int by0, int bx1, int by1) {
  for (int y = by0; y < by1; ++y) {
    const double py = y + 0.5;
    // Texel coordinates (texel i centred on i) of pixel x's centre: a·x + b.
    const double au = inv.xx, bu = inv.xx * 0.5 + inv.xy * py + inv.x0 - 0.5;
    const double av = inv.yx, bv = inv.yx * 0.5 + inv.yy * py + inv.y0 - 0.5;
    int first = bx0, end = bx1;
    narrow(au, bu, part.x0 - 1.0, part.x1, first, end);
    narrow(av, bv, part.y0 - 1.0, part.y1, first, end);
    if (first >= end) continue;
    uint32_t* row = dst.data + y * dst.stride;
    const uint8_t* cover = mask.data == nullptr ? nullptr : mask.data + (y - mask.y) * mask.stride - mask.x;
    if (mask.runs == nullptr) {
      paint_span(src, row, cover, au, bu, av, bv, first, end);
      continue;
    }
    // Only the runs of the mask's row that let anything through.
    const int my = y - mask.y;
    if (my < 0 || my + 1 >= static_cast<int>(mask.runs->first.size())) continue;
    for (int k = mask.runs->first[static_cast<std::size_t>(my)]; k < mask.runs->first[static_cast<std::size_t>(my) + 1];
         ++k) {
      const auto [r0, r1] = mask.runs->runs[static_cast<std::size_t>(k)];
      const int a = std::max(first, mask.x + r0), b = std::min(end, mask.x + r1);
      if (a < b) paint_span(src, row, cover, au, bu, av, bv, a, b);
    }
  }
}

}  // namespace

MaskRuns runs_of(cairo_surface_t* a8) {
  MaskRuns r;
  const unsigned char* data = cairo_image_surface_get_data(a8);
  const int stride = cairo_image_surface_get_stride(a8), w = cairo_image_surface_get_width(a8);
  for (int y = 0; y < cairo_image_surface_get_height(a8); ++y) {
    r.first.push_back(static_cast<int>(r.runs.size()));
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < w;) {
      while (x < w && row[x] == 0) ++x;
      const int start = x;
      while (x < w && row[x] != 0) ++x;
      if (x > start) r.runs.emplace_back(start, x);
    }
  }
  r.first.push_back(static_cast<int>(r.runs.size()));
  return r;
}

bool paint_turned(cairo_t* cr, cairo_surface_t* source, const cairo_matrix_t& to_device, const TurnedMask* mask,
                  const SourceBox* part) {
  // Cairo's good filter is bilinear unless the map shrinks the bitmap.
  if (std::hypot(to_device.xx, to_device.yx) < 0.75 || std::hypot(to_device.xy, to_device.yy) < 0.75) return false;
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_group_target(cr) != target) return false;
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE)
    return false;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
      cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32)
    return false;
  double ox = 0, oy = 0, sx = 1, sy = 1;
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_surface_get_device_scale(target, &sx, &sy);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (ox != 0 || oy != 0 || sx != 1 || sy != 1 || ctm.xx != 1 || ctm.yy != 1 || ctm.xy != 0 || ctm.yx != 0 ||
      ctm.x0 != 0 || ctm.y0 != 0)
    return false;
  cairo_matrix_t inv = to_device;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return false;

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

  Coverage coverage;
  SourceBox lets{};  // in device pixels: what the mask can let through
  if (mask != nullptr) {
    if (cairo_surface_get_type(mask->a8) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(mask->a8) != CAIRO_FORMAT_A8) {
      cairo_rectangle_list_destroy(clip);
      return false;
    }
    coverage = {cairo_image_surface_get_data(mask->a8), cairo_image_surface_get_stride(mask->a8), mask->x, mask->y,
                cairo_image_surface_get_width(mask->a8), cairo_image_surface_get_height(mask->a8), mask->runs};
    if (mask->runs != nullptr && mask->runs->first.size() != static_cast<std::size_t>(coverage.h) + 1)
      coverage.runs = nullptr;
    const SourceBox& b = mask->box;
    if (b.x0 < b.x1 && b.y0 < b.y1) {
      lets = {mask->x + std::max(b.x0, 0), mask->y + std::max(b.y0, 0), mask->x + std::min(b.x1, coverage.w),
              mask->y + std::min(b.y1, coverage.h)};
    } else {
      lets = {mask->x, mask->y, mask->x + coverage.w, mask->y + coverage.h};
    }
  }
  const Image dst = image_of(target), src = image_of(source);
  SourceBox box{0, 0, src.w, src.h};
  if (part != nullptr)
    box = {std::clamp(part->x0, 0, src.w), std::clamp(part->y0, 0, src.h), std::clamp(part->x1, 0, src.w),
           std::clamp(part->y1, 0, src.h)};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) {
    cairo_rectangle_list_destroy(clip);
    return true;
  }
  // The rows the bitmap can reach: its corners, one pixel out, turned.
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  const double left = box.x0 - 1.0, top = box.y0 - 1.0, right = box.x1 + 1.0, bottom = box.y1 + 1.0;
  for (const auto& [cx, cy] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
    double px = cx, py = cy;
    cairo_matrix_transform_point(&to_device, &px, &py);
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  if (coverage.data != nullptr) {
    x0 = std::max(x0, static_cast<double>(lets.x0)), y0 = std::max(y0, static_cast<double>(lets.y0));
    x1 = std::min(x1, static_cast<double>(lets.x1)), y1 = std::min(y1, static_cast<double>(lets.y1));
  }
  cairo_surface_flush(target);
  for (int k = 0; k < clip->num_rectangles; ++k) {
    const cairo_rectangle_t& r = clip->rectangles[k];
    const auto within = [](double v, int most) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(most))); };
    const int bx0 = within(std::max(r.x, std::floor(x0)), dst.w), by0 = within(std::max(r.y, std::floor(y0)), dst.h);
    const int bx1 = within(std::min(r.x + r.width, std::ceil(x1)), dst.w);
    const int by1 = within(std::min(r.y + r.height, std::ceil(y1)), dst.h);
    if (bx0 >= bx1 || by0 >= by1) continue;
    paint_box(dst, src, box, coverage, inv, bx0, by0, bx1, by1);
    cairo_surface_mark_dirty_rectangle(target, bx0, by0, bx1 - bx0, by1 - by0);
  }
  cairo_rectangle_list_destroy(clip);
  return true;
}

}  // namespace bench::render
