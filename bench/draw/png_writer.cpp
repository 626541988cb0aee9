// PNG files written with libpng at its fast settings: a flight writes a
// picture at every snapshot, and cairo's own writer (its best compression,
// every filter tried on every row) took several times as long.
#include <png.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/draw/render.h"

namespace bench::render {

namespace {

struct Failure {
  char message[200] = "";
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// Between setjmp and a longjmp from libpng only plain values live here; the
// row buffer belongs to the caller.
bool write_rows(std::FILE* out, cairo_surface_t* surface, unsigned char* row_buffer, Failure& failure) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  unsigned char* data = cairo_image_surface_get_data(surface);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  if (!alpha) {
    // Cairo's pixels are native 32-bit words 0x00RRGGBB: libpng drops the
    // unused byte and orders the rest itself.
    if constexpr (std::endian::native == std::endian::little) {
      png_set_bgr(png);
      png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
      png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
  }
  for (int y = 0; y < height; ++y) {
    unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    if (alpha) {
      // Premultiplied 0xAARRGGBB to straight RGBA.
      for (int x = 0; x < width; ++x) {
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        const uint32_t a = v >> 24;
        unsigned char* o = row_buffer + x * 4;
        const uint32_t c[3] = {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
        for (int k = 0; k < 3; ++k) o[k] = static_cast<unsigned char>(a == 0 ? 0 : (c[k] * 255 + a / 2) / a);
        o[3] = static_cast<unsigned char>(a);
      }
      png_write_row(png, row_buffer);
    } else {
      png_write_row(png, row);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void write_png(cairo_surface_t* surface, const std::filesystem::path& file) {
  cairo_surface_flush(surface);
  const auto fail = [&](const std::string& why) {
    return std::runtime_error(file.string() + ": cannot write the picture (" + why + ")");
  };
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) throw fail(cairo_status_to_string(cairo_surface_status(surface)));
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) throw fail("not a colour picture");
  std::vector<unsigned char> row_buffer(static_cast<std::size_t>(cairo_image_surface_get_width(surface)) * 4);
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (out == nullptr) throw fail(std::strerror(errno));
  Failure failure;
  const bool written = write_rows(out, surface, row_buffer.data(), failure);
  const bool closed = std::fclose(out) == 0;
  if (!written) throw fail(failure.message[0] != '\0' ? failure.message : "libpng failed");
  if (!closed) throw fail(std::strerror(errno));
}

}  // namespace bench::render
