#include "bench/draw/turned_paint.h"

#include "bench/host/same_math.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define EIGHT_AT_A_TIME 1
#endif

namespace bench::draw {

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

struct Texels {
  uint32_t* data;
  std::ptrdiff_t stride;  // in pixels
  int w, h;
  int margin = 0;  // transparent pixels readable beyond each edge
  uint32_t at(int x, int y) const {
    return x >= -margin && y >= -margin && x < w + margin && y < h + margin ? data[y * stride + x] : 0u;
  }
  // Whether texels (i, j) to (i + 1, j + 1) can be read.
  bool holds(int64_t i, int64_t j) const {
    return static_cast<uint64_t>(i + margin) < static_cast<uint64_t>(w - 1 + 2 * margin) &&
           static_cast<uint64_t>(j + margin) < static_cast<uint64_t>(h - 1 + 2 * margin);
  }
};

Texels image_of(const Image& s, int margin = 0) {
  return {const_cast<uint32_t*>(s.row32(0)), s.stride() / 4, s.width(), s.height(), margin};
}

struct Coverage {
  const uint8_t* data = nullptr;  // null: everything is covered
  std::ptrdiff_t stride = 0;
  int x = 0, y = 0, w = 0, h = 0;
  const MaskRuns* runs = nullptr;
};

// llround, inline: the nearest whole number, halves away from zero (for
// |x| < 2^53).
inline int64_t nearest(double x) {
  auto t = static_cast<int64_t>(x);
  const double rest = x - static_cast<double>(t);
  if (rest >= 0.5) ++t;
  if (rest <= -0.5) --t;
  return t;
}

constexpr double ONE = 65536.0;  // texel coordinates in 16.16 fixed point

// A span's texel coordinates: u, v at its first pixel, du, dv per pixel.
struct Walk {
  int64_t u, v, du, dv;
};

// One pixel of a span.
inline void paint_pixel(const Texels& src, uint32_t* d, uint32_t c, int64_t u, int64_t v) {
  const int i = static_cast<int>(u >> 16), j = static_cast<int>(v >> 16);
  const auto fu = static_cast<uint32_t>((u >> 8) & 0xFF), fv = static_cast<uint32_t>((v >> 8) & 0xFF);
  if (src.holds(i, j)) {
    *d = blend_inside(src.data + j * src.stride + i, src.stride, fu, fv, c, *d);
    return;
  }
  const uint32_t t00 = src.at(i, j), t10 = src.at(i + 1, j), t01 = src.at(i, j + 1), t11 = src.at(i + 1, j + 1);
  if ((t00 | t10 | t01 | t11) == 0) return;
  *d = blend(t00, t10, t01, t11, fu, fv, c, *d);
}

// Pixels [from, to) of a span one at a time, pixel `from` at texel
// coordinates (u, v), each next a step of `w` on.
inline void one_by_one(const Texels& src, uint32_t* row, const uint8_t* cover, int from, int to, int64_t u, int64_t v,
                       const Walk& w) {
  for (int k = from; k < to; ++k, u += w.du, v += w.dv)
    if (const uint32_t c = cover != nullptr ? cover[k] : 255u; c != 0) paint_pixel(src, row + k, c, u, v);
}

#if defined(__SSE2__)
// x × a / 255, rounded, in 16-bit lanes.
inline __m128i times(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i load2(const uint32_t* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)); }

// The texels' mix over the two pixels at d, with their coverage (as
// blend_rows does, one pixel in each half of the registers): `left` and
// `right` are the mixed columns of texels (i, j) and (i + 1, j) of each.
// Where the mix and its coverage are opaque it replaces what is there.
inline void finish_two(__m128i left, __m128i right, __m128i u0, __m128i u1, bool covered, uint32_t c0, uint32_t c1,
                       uint32_t* d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i pixel = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, u0), _mm_mullo_epi16(right, u1)), 8);
  if (covered && (c0 & c1) != 255) {
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(c0 | c1 << 16));
    c = _mm_unpacklo_epi16(c, c);
    pixel = times(pixel, _mm_unpacklo_epi32(c, c));
  }
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixel, 0xFF), 0xFF);
  const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(rest, zero)) != 0xFFFF)
    pixel = _mm_add_epi16(pixel, times(_mm_unpacklo_epi8(load2(d), zero), rest));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(pixel, zero));
}

// Fractions f0 (lanes 0-3) and f1 (lanes 4-7).
inline __m128i fractions(uint32_t f0, uint32_t f1) {
  const __m128i f = _mm_cvtsi32_si128(static_cast<int>(f0 | f1 << 16));
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_unpacklo_epi64(f, f), 0x00), 0x55);
}

// Texels' columns mixed by the vertical fractions v0, v1 (of 256).
inline __m128i column(__m128i top, __m128i bottom, __m128i v0, __m128i v1) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, v0), _mm_mullo_epi16(bottom, v1)), 8);
}

// finish_two for four pixels d[0..3]: pixels 0-1 from the columns and
// weights `a`, 2-3 from `b`; `cover` holds their four coverages, a byte
// each.
inline void finish_four(__m128i left_a, __m128i right_a, __m128i u0a, __m128i u1a, __m128i left_b, __m128i right_b,
                        __m128i u0b, __m128i u1b, uint32_t cover, uint32_t* d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left_a, u0a), _mm_mullo_epi16(right_a, u1a)), 8);
  __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left_b, u0b), _mm_mullo_epi16(right_b, u1b)), 8);
  if (cover != 0xFFFFFFFFu) {
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(cover)), zero);
    c = _mm_unpacklo_epi16(c, c);
    a = times(a, _mm_unpacklo_epi32(c, c));
    b = times(b, _mm_unpackhi_epi32(c, c));
  }
  const __m128i full = _mm_set1_epi16(255);
  const __m128i rest_a = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF));
  const __m128i rest_b = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(b, 0xFF), 0xFF));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(rest_a, rest_b), zero)) != 0xFFFF) {
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    a = _mm_add_epi16(a, times(_mm_unpacklo_epi8(under, zero), rest_a));
    b = _mm_add_epi16(b, times(_mm_unpackhi_epi8(under, zero), rest_b));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(a, b));
}

// Four coverages from `cover` at x, a byte each; all covered without one.
inline uint32_t four_of(const uint8_t* cover, int x) {
  uint32_t c = 0xFFFFFFFFu;
  if (cover != nullptr) std::memcpy(&c, cover + x, 4);
  return c;
}

// Texels (0, 0) of two pixels, then (1, 0) of both, from their top lefts.
inline __m128i two_pairs(const uint32_t* p0, const uint32_t* p1) {
  return _mm_shuffle_epi32(_mm_unpacklo_epi64(load2(p0), load2(p1)), _MM_SHUFFLE(3, 1, 2, 0));
}

#if defined(EIGHT_AT_A_TIME)
// Eight pixels at a time where the processor has AVX2: the arithmetic of
// the four-pixel code in each half of the registers (pixels 0-1 and 4-5 in
// the "a" registers, 2-3 and 6-7 in the "b" ones), so the pixels come out
// the same.
const bool HAS_AVX2 = __builtin_cpu_supports("avx2");
std::atomic<bool> eight_lanes_used{true};

bool with_eight_lanes() { return HAS_AVX2 && eight_lanes_used.load(std::memory_order_relaxed); }

#define AVX2 __attribute__((target("avx2")))

AVX2 inline __m256i times8(__m256i x, __m256i a) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

AVX2 inline __m256i column8(__m256i top, __m256i bottom, __m256i v0, __m256i v1) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(top, v0), _mm256_mullo_epi16(bottom, v1)), 8);
}

// Each of eight 32-bit values (0-255) in four 16-bit lanes: the "a" pixels'
// and the "b" pixels'.
AVX2 inline void spread8(__m256i values, __m256i& a, __m256i& b) {
  const __m256i packed = _mm256_packs_epi32(values, values);  // 0-3 0-3 | 4-7 4-7
  const __m256i doubled = _mm256_unpacklo_epi16(packed, packed);
  a = _mm256_unpacklo_epi32(doubled, doubled);
  b = _mm256_unpackhi_epi32(doubled, doubled);
}

AVX2 inline void finish_eight(__m256i left_a, __m256i right_a, __m256i u0a, __m256i u1a, __m256i left_b,
                              __m256i right_b, __m256i u0b, __m256i u1b, uint64_t cover, uint32_t* d) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i a = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(left_a, u0a), _mm256_mullo_epi16(right_a, u1a)), 8);
  __m256i b = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(left_b, u0b), _mm256_mullo_epi16(right_b, u1b)), 8);
  if (cover != ~uint64_t{0}) {
    __m256i ca, cb;
    spread8(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(cover))), ca, cb);
    a = times8(a, ca);
    b = times8(b, cb);
  }
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i rest_a = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF));
  const __m256i rest_b = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(b, 0xFF), 0xFF));
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_or_si256(rest_a, rest_b), zero)) != -1) {
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    a = _mm256_add_epi16(a, times8(_mm256_unpacklo_epi8(under, zero), rest_a));
    b = _mm256_add_epi16(b, times8(_mm256_unpackhi_epi8(under, zero), rest_b));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(a, b));
}

// Texels (0, 0) of two pixels, then (1, 0) of both, in each half: from
// the four pixels' texel indices.
AVX2 inline __m256i pairs8(const long long* base, __m128i index) {
  return _mm256_shuffle_epi32(_mm256_i32gather_epi64(base, index, 4), _MM_SHUFFLE(3, 1, 2, 0));
}

AVX2 inline __m256i load8(const uint32_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

inline uint64_t eight_of(const uint8_t* cover, int x) {
  uint64_t c = ~uint64_t{0};
  if (cover != nullptr) std::memcpy(&c, cover + x, 8);
  return c;
}

// The coverages of pixels [x, x + n), n up to 8, a byte each from the
// lowest, the rest 0 (null: all covered): read in whole words, never past
// x + n, as a copy of n bytes would be a call.
inline uint64_t first_of(const uint8_t* cover, int x, int n) {
  if (cover == nullptr) return n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
  if (n >= 8) return eight_of(cover, x);
  const uint8_t* p = cover + x;
  uint64_t c = 0;
  int at = 0;
  if ((n & 4) != 0) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    c = w, at = 4;
  }
  if ((n & 2) != 0) {
    uint16_t w;
    std::memcpy(&w, p + at, 2);
    c |= uint64_t{w} << (8 * at), at += 2;
  }
  if ((n & 1) != 0) c |= uint64_t{p[at]} << (8 * at);
  return c;
}

// What eight pixels of one turned source read, the same for each eight.
struct EightSource {
  __m256i none, last_i, last_j, pitch, below, order;
  const long long* base;
};

AVX2 inline EightSource eight_source(const Texels& src) {
  return {_mm256_set1_epi32(-1 - src.margin),
          _mm256_set1_epi32(src.w - 1 + src.margin),
          _mm256_set1_epi32(src.h - 1 + src.margin),
          _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(src.stride) << 16 | 1u)),
          _mm256_set1_epi32(static_cast<int>(src.stride)),
          // Pixels 0, 1, 4, 5 for the "a" registers, 2, 3, 6, 7 for the "b" ones.
          _mm256_set_epi32(7, 6, 3, 2, 5, 4, 1, 0),
          reinterpret_cast<const long long*>(src.data)};
}

// Eight pixels d[0..7] at texel coordinates u, v (16.16, a pixel a lane),
// with their coverages a byte each: false, painting nothing, when a texel
// of one lies outside.
AVX2 __attribute__((always_inline)) inline bool paint_eight(const EightSource& s, __m256i u, __m256i v, uint64_t cover8, uint32_t* d) {
  const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi16(256);
  const __m256i i = _mm256_srai_epi32(u, 16), j = _mm256_srai_epi32(v, 16);
  const __m256i in = _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(i, s.none), _mm256_cmpgt_epi32(s.last_i, i)),
                                      _mm256_and_si256(_mm256_cmpgt_epi32(j, s.none), _mm256_cmpgt_epi32(s.last_j, j)));
  if (_mm256_movemask_epi8(in) != -1) return false;
  const __m256i at = _mm256_permutevar8x32_epi32(
      _mm256_madd_epi16(_mm256_or_si256(_mm256_and_si256(i, _mm256_set1_epi32(0xFFFF)), _mm256_slli_epi32(j, 16)),
                        s.pitch),
      s.order);
  const __m256i at_below = _mm256_add_epi32(at, s.below);
  const __m256i top_a = pairs8(s.base, _mm256_castsi256_si128(at));
  const __m256i top_b = pairs8(s.base, _mm256_extracti128_si256(at, 1));
  const __m256i bottom_a = pairs8(s.base, _mm256_castsi256_si128(at_below));
  const __m256i bottom_b = pairs8(s.base, _mm256_extracti128_si256(at_below, 1));
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(
          _mm256_or_si256(_mm256_or_si256(top_a, bottom_a), _mm256_or_si256(top_b, bottom_b)), zero)) == -1)
    return true;
  __m256i u1a, u1b, v1a, v1b;
  spread8(_mm256_and_si256(_mm256_srli_epi32(u, 8), byte), u1a, u1b);
  spread8(_mm256_and_si256(_mm256_srli_epi32(v, 8), byte), v1a, v1b);
  const __m256i v0a = _mm256_sub_epi16(full, v1a), v0b = _mm256_sub_epi16(full, v1b);
  finish_eight(column8(_mm256_unpacklo_epi8(top_a, zero), _mm256_unpacklo_epi8(bottom_a, zero), v0a, v1a),
               column8(_mm256_unpackhi_epi8(top_a, zero), _mm256_unpackhi_epi8(bottom_a, zero), v0a, v1a),
               _mm256_sub_epi16(full, u1a), u1a,
               column8(_mm256_unpacklo_epi8(top_b, zero), _mm256_unpacklo_epi8(bottom_b, zero), v0b, v1b),
               column8(_mm256_unpackhi_epi8(top_b, zero), _mm256_unpackhi_epi8(bottom_b, zero), v0b, v1b),
               _mm256_sub_epi16(full, u1b), u1b, cover8, d);
  return true;
}

// turned_fours, eight at a time.
AVX2 int turned_eights(const Texels& src, uint32_t* row, const uint8_t* cover, Walk& w, int x, int end) {
  const EightSource s = eight_source(src);
  const auto du = static_cast<int>(w.du), dv = static_cast<int>(w.dv);
  const __m256i steps = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(w.u)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(w.v)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
  const __m256i step_u = _mm256_set1_epi32(static_cast<int>(8 * w.du)), step_v = _mm256_set1_epi32(static_cast<int>(8 * w.dv));
  for (; x + 7 < end; x += 8, w.u += 8 * w.du, w.v += 8 * w.dv, u = _mm256_add_epi32(u, step_u),
                      v = _mm256_add_epi32(v, step_v)) {
    const uint64_t cover8 = eight_of(cover, x);
    if (cover8 == 0) continue;
    if (!paint_eight(s, u, v, cover8, row + x)) break;  // the four-pixel code takes it from here
  }
  return x;
}

// The last one to eight pixels [x, end) of a turned span at once: the
// lanes past the end read the first pixel's texels, cover nothing and are
// neither read nor written. Returns end, or x, painting nothing, when a
// texel lies outside. A needle's rows are a few pixels each at small
// scales: one step instead of the four-, two- and one-pixel code's.
AVX2 inline int turned_tail(const EightSource& s, uint32_t* row, const uint8_t* cover, const Walk& w, int x, int end) {
  const int n = end - x;
  const __m256i steps = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i shown = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), steps);
  const __m256i u0 = _mm256_set1_epi32(static_cast<int>(w.u)), v0 = _mm256_set1_epi32(static_cast<int>(w.v));
  const __m256i u = _mm256_blendv_epi8(
      u0, _mm256_add_epi32(u0, _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(w.du)))), shown);
  const __m256i v = _mm256_blendv_epi8(
      v0, _mm256_add_epi32(v0, _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(w.dv)))), shown);
  const uint64_t cover8 = first_of(cover, x, n);
  if (cover8 == 0) return end;
  alignas(32) uint32_t d[8];
  int* at = reinterpret_cast<int*>(row + x);
  _mm256_store_si256(reinterpret_cast<__m256i*>(d), _mm256_maskload_epi32(at, shown));
  if (!paint_eight(s, u, v, cover8, d)) return x;
  _mm256_maskstore_epi32(at, shown, _mm256_load_si256(reinterpret_cast<const __m256i*>(d)));
  return end;
}

// What every span of one turned element shares, set up once for the
// element: at small scales its rows are a few pixels each, so a span's own
// setup would be most of its cost.
struct EightLanes {
  EightSource source;
  __m256i u_steps, v_steps;  // k × du, k × dv for lanes k = 0 … 7
  __m256i u_eight, v_eight;  // 8 × du, 8 × dv
};

AVX2 inline EightLanes eight_lanes(const Texels& src, int64_t du, int64_t dv) {
  const __m256i lane = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  return {eight_source(src), _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(du))),
          _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(dv))),
          _mm256_set1_epi32(static_cast<int>(8 * du)), _mm256_set1_epi32(static_cast<int>(8 * dv))};
}

// The last pixels [x, end) of a turned span, fewer than eight, with the
// walk at x.
struct Tail {
  uint32_t* row;
  const uint8_t* cover;  // indexed by x; null: all covered
  Walk walk;
  int x, end;
};

// A tail alone: two to seven pixels in one masked step, a lone pixel and
// one with a texel outside through the one-pixel code, which gives the
// same pixels.
AVX2 inline void paint_tail(const EightSource& s, const Texels& src, const Tail& t) {
  if (t.end - t.x >= 2 && turned_tail(s, t.row, t.cover, t.walk, t.x, t.end) == t.end) return;
  one_by_one(src, t.row, t.cover, t.x, t.end, t.walk.u, t.walk.v, t.walk);
}

// a's lanes where `in_b` is clear, b's lanes moved up to where it is set.
AVX2 inline __m256i joined(__m256i a, __m256i b, __m256i from_b, __m256i in_b) {
  return _mm256_blendv_epi8(a, _mm256_permutevar8x32_epi32(b, from_b), in_b);
}

// Two tails of one element, at most eight pixels together, in one step:
// a's pixels in the first lanes, b's after them. At small scales a needle's
// rows are a few pixels each, so a step a row would leave most lanes
// empty. Each lane's arithmetic is its own, so the pixels are those of a
// step each. The lanes past both cover nothing and read a's first texels.
AVX2 inline void paint_pair(const EightLanes& e, const Texels& src, const Tail& a, const Tail& b) {
  const int na = a.end - a.x, nb = b.end - b.x;
  const __m256i lane = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i in_a = _mm256_cmpgt_epi32(_mm256_set1_epi32(na), lane);
  const __m256i in_b = _mm256_andnot_si256(in_a, _mm256_cmpgt_epi32(_mm256_set1_epi32(na + nb), lane));
  const __m256i in_b_own = _mm256_cmpgt_epi32(_mm256_set1_epi32(nb), lane);  // b's lanes where b keeps them
  // Lane k of the step holds b's pixel k - na; b's own lane j goes to na + j.
  const __m256i from_b = _mm256_sub_epi32(lane, _mm256_set1_epi32(na));
  const __m256i to_b = _mm256_add_epi32(lane, _mm256_set1_epi32(na));
  const __m256i ua = _mm256_set1_epi32(static_cast<int>(a.walk.u)), va = _mm256_set1_epi32(static_cast<int>(a.walk.v));
  const __m256i ub = _mm256_set1_epi32(static_cast<int>(b.walk.u)), vb = _mm256_set1_epi32(static_cast<int>(b.walk.v));
  const __m256i u = joined(_mm256_blendv_epi8(ua, _mm256_add_epi32(ua, e.u_steps), in_a),
                           _mm256_add_epi32(ub, e.u_steps), from_b, in_b);
  const __m256i v = joined(_mm256_blendv_epi8(va, _mm256_add_epi32(va, e.v_steps), in_a),
                           _mm256_add_epi32(vb, e.v_steps), from_b, in_b);
  const uint64_t cover8 = first_of(a.cover, a.x, na) | first_of(b.cover, b.x, nb) << (8 * na);
  if (cover8 == 0) return;
  int* at_a = reinterpret_cast<int*>(a.row + a.x);
  int* at_b = reinterpret_cast<int*>(b.row + b.x);
  alignas(32) uint32_t d[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(d),
                     joined(_mm256_maskload_epi32(at_a, in_a), _mm256_maskload_epi32(at_b, in_b_own), from_b, in_b));
  if (!paint_eight(e.source, u, v, cover8, d)) {
    paint_tail(e.source, src, a);
    paint_tail(e.source, src, b);
    return;
  }
  const __m256i painted = _mm256_load_si256(reinterpret_cast<const __m256i*>(d));
  _mm256_maskstore_epi32(at_a, in_a, painted);
  _mm256_maskstore_epi32(at_b, in_b_own, _mm256_permutevar8x32_epi32(painted, to_b));
}

// Pixels [x, end) of a turned span whose coordinates fit 32 bits, eight at
// a time (any eight with a texel outside through the one-pixel code, which
// gives the same pixels); the last one to seven are left in `tail`, and
// the return says whether there are any.
AVX2 __attribute__((always_inline)) inline bool turned_span(const EightLanes& e, const Texels& src, uint32_t* row,
                                                            const uint8_t* cover, const Walk& w, int x, int end,
                                                            Tail& tail) {
  int64_t pu = w.u, pv = w.v;
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(pu)), e.u_steps);
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(pv)), e.v_steps);
  for (; x + 8 <= end; x += 8, pu += 8 * w.du, pv += 8 * w.dv, u = _mm256_add_epi32(u, e.u_eight),
                       v = _mm256_add_epi32(v, e.v_eight)) {
    const uint64_t cover8 = eight_of(cover, x);
    if (cover8 == 0) continue;
    if (!paint_eight(e.source, u, v, cover8, row + x)) one_by_one(src, row, cover, x, x + 8, pu, pv, w);
  }
  if (x == end) return false;
  tail = {row, cover, {pu, pv, w.du, w.dv}, x, end};
  return true;
}

// Eight texels from `at`, or only the `shown` lanes' (the others 0).
AVX2 inline __m256i load8_of(const uint32_t* at, bool all, __m256i shown) {
  return all ? load8(at) : _mm256_maskload_epi32(reinterpret_cast<const int*>(at), shown);
}

// Eight pixels of a shifted run (shifted_run's arithmetic) whose texels'
// top left is at p for the first; `shown` marks the lanes to paint, the
// others neither read nor written (from the texels as from the picture).
AVX2 __attribute__((always_inline)) inline void shifted_eight(const uint32_t* p, std::ptrdiff_t stride, __m256i u0,
                                                              __m256i u1, __m256i v0, __m256i v1, bool mix_rows,
                                                              uint64_t cover8, uint32_t* d, bool all, __m256i shown) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i t = load8_of(p, all, shown), t1 = load8_of(p + 1, all, shown);
  const __m256i b = mix_rows ? load8_of(p + stride, all, shown) : zero;
  const __m256i b1 = mix_rows ? load8_of(p + stride + 1, all, shown) : zero;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(_mm256_or_si256(t, t1), _mm256_or_si256(b, b1)), zero)) ==
      -1)
    return;
  __m256i left_a = _mm256_unpacklo_epi8(t, zero), right_a = _mm256_unpacklo_epi8(t1, zero);
  __m256i left_b = _mm256_unpackhi_epi8(t, zero), right_b = _mm256_unpackhi_epi8(t1, zero);
  if (mix_rows) {
    left_a = column8(left_a, _mm256_unpacklo_epi8(b, zero), v0, v1);
    right_a = column8(right_a, _mm256_unpacklo_epi8(b1, zero), v0, v1);
    left_b = column8(left_b, _mm256_unpackhi_epi8(b, zero), v0, v1);
    right_b = column8(right_b, _mm256_unpackhi_epi8(b1, zero), v0, v1);
  }
  if (all) {
    finish_eight(left_a, right_a, u0, u1, left_b, right_b, u0, u1, cover8, d);
    return;
  }
  alignas(32) uint32_t under[8];
  int* at = reinterpret_cast<int*>(d);
  _mm256_store_si256(reinterpret_cast<__m256i*>(under), _mm256_maskload_epi32(at, shown));
  finish_eight(left_a, right_a, u0, u1, left_b, right_b, u0, u1, cover8, under);
  _mm256_maskstore_epi32(at, shown, _mm256_load_si256(reinterpret_cast<const __m256i*>(under)));
}

// shifted_run eight at a time, the last two to seven pixels in one masked
// step (a lone last one is left to the one-pixel code); returns where it
// stopped.
AVX2 int shifted_eights(const uint32_t* p, std::ptrdiff_t stride, uint32_t fu, uint32_t fv, const uint8_t* cover,
                        uint32_t* row, int x, int end) {
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i u1 = _mm256_set1_epi16(static_cast<short>(fu)), v1 = _mm256_set1_epi16(static_cast<short>(fv));
  const __m256i u0 = _mm256_sub_epi16(full, u1), v0 = _mm256_sub_epi16(full, v1);
  const __m256i every = _mm256_set1_epi32(-1);
  for (; x + 7 < end; x += 8, p += 8) {
    const uint64_t cover8 = eight_of(cover, x);
    if (cover8 == 0) continue;
    shifted_eight(p, stride, u0, u1, v0, v1, fv != 0, cover8, row + x, true, every);
  }
  const int n = end - x;
  if (n < 2) return x;
  const __m256i shown = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  const uint64_t cover8 = first_of(cover, x, n);
  if (cover8 == 0) return end;
  shifted_eight(p, stride, u0, u1, v0, v1, fv != 0, cover8, row + x, false, shown);
  return end;
}
#undef AVX2
#endif

// Pixels [x, end) of a turned bitmap, four at a time where all their texels
// lie inside the source; returns where it stopped. The texel coordinates,
// 16.16 as `w` gives them, fit 32 bits.
int turned_fours(const Texels& src, uint32_t* row, const uint8_t* cover, Walk& w, int x, int end) {
  const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi32(0xFF);
  // Where texels i to i + 1 and j to j + 1 can be read: none < i < last_i, none < j < last_j.
  const __m128i none = _mm_set1_epi32(-1 - src.margin);
  const __m128i last_i = _mm_set1_epi32(src.w - 1 + src.margin), last_j = _mm_set1_epi32(src.h - 1 + src.margin);
  // Texel i + j × stride, from i in the low and j in the high half of each lane.
  const __m128i pitch = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(src.stride) << 16 | 1u));
  const auto du = static_cast<int>(w.du), dv = static_cast<int>(w.dv);
  __m128i u = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(w.u)), _mm_set_epi32(3 * du, 2 * du, du, 0));
  __m128i v = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(w.v)), _mm_set_epi32(3 * dv, 2 * dv, dv, 0));
  const __m128i step_u = _mm_set1_epi32(static_cast<int>(4 * w.du)), step_v = _mm_set1_epi32(static_cast<int>(4 * w.dv));
  const __m128i full = _mm_set1_epi16(256);
  for (; x + 3 < end; x += 4, w.u += 4 * w.du, w.v += 4 * w.dv, u = _mm_add_epi32(u, step_u),
                      v = _mm_add_epi32(v, step_v)) {
    const uint32_t cover4 = four_of(cover, x);
    if (cover4 == 0) continue;
    const __m128i i = _mm_srai_epi32(u, 16), j = _mm_srai_epi32(v, 16);
    const __m128i in = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(i, none), _mm_cmpgt_epi32(last_i, i)),
                                     _mm_and_si128(_mm_cmpgt_epi32(j, none), _mm_cmpgt_epi32(last_j, j)));
    if (_mm_movemask_epi8(in) != 0xFFFF) {
      for (int k = 0; k < 4; ++k)
        if (const uint32_t c = cover4 >> (8 * k) & 0xFF; c != 0)
          paint_pixel(src, row + x + k, c, w.u + k * w.du, w.v + k * w.dv);
      continue;
    }
    const __m128i at = _mm_madd_epi16(_mm_or_si128(_mm_and_si128(i, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(j, 16)), pitch);
    const uint32_t* p0 = src.data + _mm_cvtsi128_si32(at);
    const uint32_t* p1 = src.data + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, _MM_SHUFFLE(1, 1, 1, 1)));
    const uint32_t* p2 = src.data + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, _MM_SHUFFLE(2, 2, 2, 2)));
    const uint32_t* p3 = src.data + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i top_a = two_pairs(p0, p1), bottom_a = two_pairs(p0 + src.stride, p1 + src.stride);
    const __m128i top_b = two_pairs(p2, p3), bottom_b = two_pairs(p2 + src.stride, p3 + src.stride);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(
            _mm_or_si128(_mm_or_si128(top_a, bottom_a), _mm_or_si128(top_b, bottom_b)), zero)) == 0xFFFF)
      continue;
    // Fractions in 16-bit lanes: u of pixels 0-3, then v of them; then each
    // pixel's in four lanes.
    const __m128i f = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(u, 8), byte), _mm_and_si128(_mm_srli_epi32(v, 8), byte));
    const __m128i fu = _mm_unpacklo_epi16(f, f), fv = _mm_unpackhi_epi16(f, f);
    const __m128i u1a = _mm_unpacklo_epi32(fu, fu), u1b = _mm_unpackhi_epi32(fu, fu);
    const __m128i v1a = _mm_unpacklo_epi32(fv, fv), v1b = _mm_unpackhi_epi32(fv, fv);
    const __m128i v0a = _mm_sub_epi16(full, v1a), v0b = _mm_sub_epi16(full, v1b);
    finish_four(column(_mm_unpacklo_epi8(top_a, zero), _mm_unpacklo_epi8(bottom_a, zero), v0a, v1a),
                column(_mm_unpackhi_epi8(top_a, zero), _mm_unpackhi_epi8(bottom_a, zero), v0a, v1a),
                _mm_sub_epi16(full, u1a), u1a,
                column(_mm_unpacklo_epi8(top_b, zero), _mm_unpacklo_epi8(bottom_b, zero), v0b, v1b),
                column(_mm_unpackhi_epi8(top_b, zero), _mm_unpackhi_epi8(bottom_b, zero), v0b, v1b),
                _mm_sub_epi16(full, u1b), u1b, cover4, row + x);
  }
  return x;
}

// Two neighbouring pixels d[0], d[1], each from the four texels whose top
// left is at p0 and p1 (inside the source).
inline void blend_two(const uint32_t* p0, const uint32_t* p1, std::ptrdiff_t stride, uint32_t fu0, uint32_t fu1,
                      uint32_t fv0, uint32_t fv1, bool covered, uint32_t c0, uint32_t c1, uint32_t* d) {
  const __m128i zero = _mm_setzero_si128();
  // Texels (0, 0) of both pixels, then (1, 0) of both.
  const __m128i top = _mm_shuffle_epi32(_mm_unpacklo_epi64(load2(p0), load2(p1)), _MM_SHUFFLE(3, 1, 2, 0));
  const __m128i bottom =
      _mm_shuffle_epi32(_mm_unpacklo_epi64(load2(p0 + stride), load2(p1 + stride)), _MM_SHUFFLE(3, 1, 2, 0));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(top, bottom), zero)) == 0xFFFF) return;
  const __m128i full = _mm_set1_epi16(256);
  const __m128i u1 = fractions(fu0, fu1), v1 = fractions(fv0, fv1);
  const __m128i u0 = _mm_sub_epi16(full, u1), v0 = _mm_sub_epi16(full, v1);
  const auto column = [&](__m128i t, __m128i b) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, v0), _mm_mullo_epi16(b, v1)), 8);
  };
  finish_two(column(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero)),
             column(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero)), u0, u1, covered, c0, c1, d);
}

// A shifted bitmap (one texel a pixel, the same fractions everywhere):
// pixels [x, end) of `row`, their texels' top left at p for pixel x, all
// inside the source. The same arithmetic as blend_two.
void shifted_run(const uint32_t* p, std::ptrdiff_t stride, uint32_t fu, uint32_t fv, const uint8_t* cover,
                 uint32_t* row, int x, int end) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  const __m128i u1 = _mm_set1_epi16(static_cast<short>(fu)), v1 = _mm_set1_epi16(static_cast<short>(fv));
  const __m128i u0 = _mm_sub_epi16(full, u1), v0 = _mm_sub_epi16(full, v1);
  const auto load4 = [](const uint32_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
#if defined(EIGHT_AT_A_TIME)
  if (with_eight_lanes() && end - x >= 2) {
    const int from = x;
    x = shifted_eights(p, stride, fu, fv, cover, row, x, end);
    p += x - from;
  }
#endif
  for (; x + 3 < end; x += 4, p += 4) {
    const uint32_t cover4 = four_of(cover, x);
    if (cover4 == 0) continue;
    // Texels (0, 0) of the four pixels, and (1, 0): five in a row.
    const __m128i t = load4(p), t1 = load4(p + 1);
    const __m128i b = fv != 0 ? load4(p + stride) : zero, b1 = fv != 0 ? load4(p + stride + 1) : zero;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(_mm_or_si128(t, t1), _mm_or_si128(b, b1)), zero)) == 0xFFFF)
      continue;
    const auto mixed = [&](__m128i top, __m128i bottom) {
      return fv == 0 ? top : column(top, bottom, v0, v1);
    };
    finish_four(mixed(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)),
                mixed(_mm_unpacklo_epi8(t1, zero), _mm_unpacklo_epi8(b1, zero)), u0, u1,
                mixed(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero)),
                mixed(_mm_unpackhi_epi8(t1, zero), _mm_unpackhi_epi8(b1, zero)), u0, u1, cover4, row + x);
  }
  for (; x + 1 < end; x += 2, p += 2) {
    const uint32_t c0 = cover != nullptr ? cover[x] : 255u, c1 = cover != nullptr ? cover[x + 1] : 255u;
    if ((c0 | c1) == 0) continue;
    // Texels (0, 0) and (1, 0) of both pixels: three in a row.
    const __m128i t01 = load2(p), t12 = load2(p + 1);
    const __m128i b01 = fv != 0 ? load2(p + stride) : zero, b12 = fv != 0 ? load2(p + stride + 1) : zero;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(_mm_unpacklo_epi64(t01, t12), _mm_unpacklo_epi64(b01, b12)),
                                          zero)) == 0xFFFF)
      continue;
    const auto column = [&](__m128i t, __m128i b) {
      if (fv == 0) return _mm_unpacklo_epi8(t, zero);
      return _mm_srli_epi16(
          _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), v0), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), v1)),
          8);
    };
    finish_two(column(t01, b01), column(t12, b12), u0, u1, cover != nullptr, c0, c1, row + x);
  }
  if (x < end) {
    const uint32_t c = cover != nullptr ? cover[x] : 255u;
    if (c != 0) row[x] = blend_inside(p, stride, fu, fv, c, row[x]);
  }
}
#endif

constexpr int64_t FITS = int64_t{1} << 30;

// Whether the source's offsets fit 16 bits (any bitmap the bench draws).
[[maybe_unused]] bool offsets_fit(const Texels& src) { return src.stride < 32768 && src.h + src.margin < 32768; }

// Whether a span of n pixels from w has coordinates that fit 32 bits.
[[maybe_unused]] bool fits_32(const Texels& src, const Walk& w, int n) {
  const int64_t last_u = w.u + w.du * n, last_v = w.v + w.dv * n;
  return std::max({std::abs(w.u), std::abs(w.v), std::abs(last_u), std::abs(last_v)}) < FITS && offsets_fit(src);
}

// Pixels [first, end) of a row; `cover` (null: all covered) indexed by x.
// (The walk by reference: a copy passed on the stack is read back whole
// before its halves are stored, which stalls.)
// `fits`: the element's coordinates are known to fit 32 bits (checked once
// from its corners), so the span need not check its own.
void paint_span(const Texels& src, uint32_t* row, const uint8_t* cover, const Walk& start, int first, int end,
                [[maybe_unused]] bool fits = false) {
  Walk w = start;
  int x = first;
#if defined(__SSE2__)
  const auto inside = [&](int64_t pu, int64_t pv) { return src.holds(pu >> 16, pv >> 16); };
  if (w.du == static_cast<int64_t>(ONE) && w.dv == 0) {
    // Shifted, not turned: the pixels whose texels lie inside in one run.
    const int64_t i = w.u >> 16, j = w.v >> 16;
    if (!src.holds(0, j)) {
      for (; x < end; ++x, w.u += w.du) paint_pixel(src, row + x, cover != nullptr ? cover[x] : 255u, w.u, w.v);
      return;
    }
    const auto lo = static_cast<int>(std::clamp<int64_t>(first - i - src.margin, first, end));
    const auto hi = static_cast<int>(std::clamp<int64_t>(first + (src.w - 2 + src.margin) - i + 1, lo, end));
    for (; x < lo; ++x, w.u += w.du)
      if (const uint32_t c = cover != nullptr ? cover[x] : 255u; c != 0) paint_pixel(src, row + x, c, w.u, w.v);
    if (lo < hi)
      shifted_run(src.data + j * src.stride + (i + (lo - first)), src.stride, static_cast<uint32_t>((w.u >> 8) & 0xFF),
                  static_cast<uint32_t>((w.v >> 8) & 0xFF), cover, row, lo, hi);
    w.u += w.du * (hi - lo);
    for (x = hi; x < end; ++x, w.u += w.du)
      if (const uint32_t c = cover != nullptr ? cover[x] : 255u; c != 0) paint_pixel(src, row + x, c, w.u, w.v);
    return;
  }
  // Four at a time where the coordinates fit 32 bits and the source's
  // offsets 16 (any bitmap the bench draws).
  if (fits || fits_32(src, w, end - first)) {
#if defined(EIGHT_AT_A_TIME)
    if (with_eight_lanes()) {
      if (end - x >= 8) x = turned_eights(src, row, cover, w, x, end);
      // A lone last pixel costs less through the one-pixel code below.
      if (end - x >= 2 && end - x <= 8) x = turned_tail(eight_source(src), row, cover, w, x, end);
    }
#endif
    if (end - x >= 4) x = turned_fours(src, row, cover, w, x, end);
  }
  for (; x + 1 < end; x += 2, w.u += 2 * w.du, w.v += 2 * w.dv) {
    const uint32_t c0 = cover != nullptr ? cover[x] : 255u, c1 = cover != nullptr ? cover[x + 1] : 255u;
    if ((c0 | c1) == 0) continue;
    const int64_t u1 = w.u + w.du, v1 = w.v + w.dv;
    if (inside(w.u, w.v) && inside(u1, v1)) {
      const uint32_t* p0 = src.data + (w.v >> 16) * src.stride + (w.u >> 16);
      const uint32_t* p1 = src.data + (v1 >> 16) * src.stride + (u1 >> 16);
      blend_two(p0, p1, src.stride, static_cast<uint32_t>((w.u >> 8) & 0xFF), static_cast<uint32_t>((u1 >> 8) & 0xFF),
                static_cast<uint32_t>((w.v >> 8) & 0xFF), static_cast<uint32_t>((v1 >> 8) & 0xFF), cover != nullptr,
                c0, c1, row + x);
      continue;
    }
    if (c0 != 0) paint_pixel(src, row + x, c0, w.u, w.v);
    if (c1 != 0) paint_pixel(src, row + x + 1, c1, u1, v1);
  }
#endif
  for (; x < end; ++x, w.u += w.du, w.v += w.dv) {
    const uint32_t c = cover != nullptr ? cover[x] : 255u;
    if (c != 0) paint_pixel(src, row + x, c, w.u, w.v);
  }
}

// The whole numbers x where lo < a·x + b < hi, as [first, end), within
// [first, end) already given; `per` is 1/a. Pixels a hair outside (a
// thousandth of a texel) are kept: their 16.16 coordinates may fall just
// inside, where the texel beyond the edge weighs nothing.
__attribute__((always_inline)) inline void narrow(double a, double per, double b, double lo, double hi, int& first,
                                                  int& end) {
  constexpr double HAIR = 1.0 / 1024;
  if (a == 0) {
    if (!(b > lo - HAIR && b < hi + HAIR)) end = first;
    return;
  }
  double x0 = (lo - HAIR - b) * per, x1 = (hi + HAIR - b) * per;
  if (x0 > x1) std::swap(x0, x1);
  // x0 < x < x1, as whole numbers within [first, end) (NaN narrows nothing).
  const auto least = static_cast<double>(first), most = static_cast<double>(end);
  // Floor and ceiling of values within [first, end], without a call.
  const auto down = [](double v) { const auto t = static_cast<int>(v); return t - (v < t ? 1 : 0); };
  const auto up = [](double v) { const auto t = static_cast<int>(v); return t + (v > t ? 1 : 0); };
  if (x0 >= least) first = x0 >= most ? end : down(x0) + 1;
  if (x1 <= most) end = x1 <= first ? first : std::max(first, up(x1));
}

// The spans of a box's rows that the part of the source can reach, row by
// row and, where the mask has runs, only within them; each with its walk.
class Spans {
 public:
  struct Span {
    uint32_t* row;
    const uint8_t* cover;  // indexed by x; null: all covered
    int a, b;              // pixels [a, b)
    Walk walk;             // at pixel a
  };

  Spans(const Texels& dst, const SourceBox& part, const Coverage& mask, const Affine& inv, int bx0, int by0, int bx1,
        int by1)
      : dst_(dst), part_(part), mask_(mask), inv_(inv), bx0_(bx0), bx1_(bx1), y_(by0 - 1), by1_(by1) {}

  int64_t du() const { return du_; }
  int64_t dv() const { return dv_; }

  // The next span, false when there is none.
  __attribute__((always_inline)) bool next(Span& s) {
    for (;;) {
      while (run_ < runs_end_) {
        const auto [r0, r1] = mask_.runs->runs[static_cast<std::size_t>(run_++)];
        const int a = std::max(first_, mask_.x + r0), b = std::min(end_, mask_.x + r1);
        if (a < b) {
          s = {row_, cover_, a, b, walk(a)};
          return true;
        }
      }
      if (++y_ >= by1_) return false;
      const double py = y_ + 0.5;
      // Texel coordinates (texel i centred on i) of pixel x's centre: a·x + b.
      bu_ = inv_.xx * 0.5 + inv_.xy * py + inv_.x0 - 0.5;
      bv_ = inv_.yx * 0.5 + inv_.yy * py + inv_.y0 - 0.5;
      first_ = bx0_, end_ = bx1_;
      narrow(au_, per_u_, bu_, part_.x0 - 1.0, part_.x1, first_, end_);
      narrow(av_, per_v_, bv_, part_.y0 - 1.0, part_.y1, first_, end_);
      if (first_ >= end_) continue;
      row_ = dst_.data + y_ * dst_.stride;
      cover_ = mask_.data == nullptr ? nullptr : mask_.data + (y_ - mask_.y) * mask_.stride - mask_.x;
      if (mask_.runs == nullptr) {
        s = {row_, cover_, first_, end_, walk(first_)};
        return true;
      }
      const int my = y_ - mask_.y;
      if (my < 0 || my + 1 >= static_cast<int>(mask_.runs->first.size())) continue;
      run_ = mask_.runs->first[static_cast<std::size_t>(my)];
      runs_end_ = mask_.runs->first[static_cast<std::size_t>(my) + 1];
    }
  }

 private:
  Walk walk(int x) const { return {nearest((au_ * x + bu_) * ONE), nearest((av_ * x + bv_) * ONE), du_, dv_}; }

  const Texels& dst_;
  const SourceBox& part_;
  const Coverage& mask_;
  const Affine& inv_;
  const double au_ = inv_.xx, av_ = inv_.yx;
  const double per_u_ = au_ != 0 ? 1 / au_ : 0, per_v_ = av_ != 0 ? 1 / av_ : 0;
  const int64_t du_ = nearest(au_ * ONE), dv_ = nearest(av_ * ONE);
  const int bx0_, bx1_;
  int y_;
  const int by1_;
  double bu_ = 0, bv_ = 0;
  int first_ = 0, end_ = 0;
  uint32_t* row_ = nullptr;
  const uint8_t* cover_ = nullptr;
  int run_ = 0, runs_end_ = 0;  // the mask's runs of the row left to go through
};

#if defined(EIGHT_AT_A_TIME)
// A turned element's spans on a processor with AVX2, its coordinates
// within 32 bits: its lanes set up once, each span painted in place.
__attribute__((target("avx2"))) void paint_eights(Spans& spans, const Texels& src) {
  const EightLanes lanes = eight_lanes(src, spans.du(), spans.dv());
  Spans::Span s;
  // Spans never share a pixel, so a tail may wait for the next one's and
  // share its step.
  Tail waiting{}, tail{};
  bool waits = false;
  while (spans.next(s)) {
    if (!turned_span(lanes, src, s.row, s.cover, s.walk, s.a, s.b, tail)) continue;
    if (!waits) {
      waiting = tail, waits = true;
    } else if ((waiting.end - waiting.x) + (tail.end - tail.x) <= 8) {
      paint_pair(lanes, src, waiting, tail);
      waits = false;
    } else {
      paint_tail(lanes.source, src, waiting);
      waiting = tail;
    }
  }
  if (waits) paint_tail(lanes.source, src, waiting);
}
#endif

void paint_box(const Texels& dst, const Texels& src, const SourceBox& part, const Coverage& mask,
               const Affine& inv, int bx0, int by0, int bx1, int by1) {
  Spans spans(dst, part, mask, inv, bx0, by0, bx1, by1);
  // The coordinates are affine in x and y, so their largest magnitude over
  // the box is at a corner; half the limit leaves room for the rounding a
  // span's steps add up.
  bool fits = offsets_fit(src);
  for (const int cy : {by0, by1})
    for (const int cx : {bx0, bx1}) {
      const double px = cx + 0.5, py = cy + 0.5;
      const double u = inv.xx * px + inv.xy * py + inv.x0 - 0.5, v = inv.yx * px + inv.yy * py + inv.y0 - 0.5;
      fits = fits && std::abs(u) * ONE < FITS / 2 && std::abs(v) * ONE < FITS / 2;
    }
#if defined(EIGHT_AT_A_TIME)
  // Turned ones in one loop; shifted ones through paint_span, whose
  // shifted runs are eight lanes wide already.
  if (with_eight_lanes() && fits && !(spans.du() == static_cast<int64_t>(ONE) && spans.dv() == 0)) {
    paint_eights(spans, src);
    return;
  }
#endif
  Spans::Span s;
  while (spans.next(s)) paint_span(src, s.row, s.cover, s.walk, s.a, s.b, fits);
}

}  // namespace

MaskRuns runs_of(const Image& a8) {
  MaskRuns r;
  const int w = a8.width();
  for (int y = 0; y < a8.height(); ++y) {
    r.first.push_back(static_cast<int>(r.runs.size()));
    const unsigned char* row = a8.row8(y);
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

Affine Affine::translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

Affine& Affine::translate(double x, double y) {
  x0 += xx * x + xy * y;
  y0 += yx * x + yy * y;
  return *this;
}

Affine& Affine::scale(double x, double y) {
  xx *= x, yx *= x, xy *= y, yy *= y;
  return *this;
}

Affine& Affine::rotate(double radians) {
  const double c = host::same::cos(radians), s = host::same::sin(radians);
  const Affine m = *this;
  xx = m.xx * c + m.xy * s, yx = m.yx * c + m.yy * s;
  xy = -m.xx * s + m.xy * c, yy = -m.yx * s + m.yy * c;
  return *this;
}

bool Affine::invert() {
  const double det = xx * yy - yx * xy;
  if (det == 0 || !std::isfinite(det)) return false;
  const Affine m = *this;
  xx = m.yy / det, yx = -m.yx / det, xy = -m.xy / det, yy = m.xx / det;
  x0 = (m.xy * m.y0 - m.yy * m.x0) / det;
  y0 = (m.yx * m.x0 - m.xx * m.y0) / det;
  return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(xx) && std::isfinite(yy);
}

void Affine::apply(double& x, double& y) const {
  const double px = x, py = y;
  x = xx * px + xy * py + x0;
  y = yx * px + yy * py + y0;
}

void use_eight_lanes([[maybe_unused]] bool use) {
#if defined(EIGHT_AT_A_TIME)
  eight_lanes_used = use;
#endif
}

void paint_turned(const Canvas& canvas, const Image& source, const Affine& to_device, const TurnedMask* mask,
                  const SourceBox* part, int margin) {
  Image& target = *canvas.target;
  if (target.format() == Format::a8 || source.format() != Format::argb32) return;
  Affine inv = to_device;
  if (!inv.invert()) return;
  Coverage coverage;
  SourceBox lets{};  // in device pixels: what the mask can let through
  if (mask != nullptr) {
    if (mask->a8->format() != Format::a8) return;
    coverage = {mask->a8->row8(0), mask->a8->stride(), mask->x, mask->y, mask->a8->width(), mask->a8->height(), mask->runs};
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
  const Texels dst = image_of(target), src = image_of(source, std::min(std::max(margin, 0), source.margin()));
  SourceBox box{0, 0, src.w, src.h};
  if (part != nullptr)
    box = {std::clamp(part->x0, 0, src.w), std::clamp(part->y0, 0, src.h), std::clamp(part->x1, 0, src.w),
           std::clamp(part->y1, 0, src.h)};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
  // The rows the bitmap can reach: its corners, one pixel out, turned.
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  const double left = box.x0 - 1.0, top = box.y0 - 1.0, right = box.x1 + 1.0, bottom = box.y1 + 1.0;
  for (const auto& [cx, cy] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
    double px = cx, py = cy;
    to_device.apply(px, py);
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  if (coverage.data != nullptr) {
    x0 = std::max(x0, static_cast<double>(lets.x0)), y0 = std::max(y0, static_cast<double>(lets.y0));
    x1 = std::min(x1, static_cast<double>(lets.x1)), y1 = std::min(y1, static_cast<double>(lets.y1));
  }
  const Box& r = canvas.clip;
  const auto within = [](double v, int most) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(most))); };
  const int bx0 = within(std::max(static_cast<double>(r.x0), std::floor(x0)), dst.w);
  const int by0 = within(std::max(static_cast<double>(r.y0), std::floor(y0)), dst.h);
  const int bx1 = within(std::min(static_cast<double>(r.x1), std::ceil(x1)), dst.w);
  const int by1 = within(std::min(static_cast<double>(r.y1), std::ceil(y1)), dst.h);
  if (bx0 >= bx1 || by0 >= by1 || canvas.measured({bx0, by0, bx1, by1})) return;
  paint_box(dst, src, box, coverage, inv, bx0, by0, bx1, by1);
}

}  // namespace bench::draw
