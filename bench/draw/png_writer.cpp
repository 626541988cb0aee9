// PNG files written with zlib: the signature, IHDR, the rows filtered and
// deflated into IDAT chunks as they come, IEND.
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/draw/png.h"
// stb_image's PNG reader in this file alone, its names private to it.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace bench::render {

namespace {

void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
};

class Writer {
 public:
  Writer(std::FILE* out) : out_(out) {}
  bool chunk(const char* type, const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> head;
    put32(head, static_cast<uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    std::vector<uint8_t> tail;
    put32(tail, static_cast<uint32_t>(crc));
    return write(head.data(), head.size()) && (size == 0 || write(data, size)) && write(tail.data(), tail.size());
  }
  bool write(const uint8_t* data, std::size_t size) { return std::fwrite(data, 1, size, out_) == size; }

 private:
  std::FILE* out_;
};

}  // namespace

void write_png(const Image& picture, const std::filesystem::path& file) {
  const auto fail = [&](const std::string& why) {
    return std::runtime_error(file.string() + ": cannot write the picture (" + why + ")");
  };
  if (picture.format() == Format::a8) throw fail("not a colour picture");
  const bool alpha = picture.format() == Format::argb32;
  const int w = picture.width(), h = picture.height();
  const std::size_t line = static_cast<std::size_t>(w) * (alpha ? 4 : 3);

  z_stream z{};
  if (deflateInit(&z, PNG_SETTINGS.level) != Z_OK) throw fail("zlib cannot start");
  const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, deflateEnd);
  File out{std::fopen(file.string().c_str(), "wb")};
  if (out.f == nullptr) throw fail(std::strerror(errno));
  Writer writer(out.f);
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, static_cast<uint32_t>(w));
  put32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  bool ok = writer.write(signature, sizeof signature) && writer.chunk("IHDR", ihdr.data(), ihdr.size());

  std::vector<uint8_t> previous(line, 0), current(line), filtered(line + 1);
  std::vector<uint8_t> compressed(1 << 16);
  const auto drain = [&](int flush) {
    do {
      z.next_out = compressed.data();
      z.avail_out = static_cast<uInt>(compressed.size());
      const int r = deflate(&z, flush);
      if (r == Z_STREAM_ERROR) return false;
      const std::size_t made = compressed.size() - z.avail_out;
      if (made > 0 && !writer.chunk("IDAT", compressed.data(), made)) return false;
    } while (z.avail_out == 0);
    return true;
  };
  for (int y = 0; y < h && ok; ++y) {
    const uint32_t* row = picture.row32(y);
    uint8_t* o = current.data();
    for (int x = 0; x < w; ++x) {
      const uint32_t v = row[x];
      const uint32_t c[3] = {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
      if (!alpha) {
        *o++ = static_cast<uint8_t>(c[0]), *o++ = static_cast<uint8_t>(c[1]), *o++ = static_cast<uint8_t>(c[2]);
        continue;
      }
      // Premultiplied to straight alpha.
      const uint32_t a = v >> 24;
      for (uint32_t k : c) *o++ = static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>((k * 255 + a / 2) / a, 255));
      *o++ = static_cast<uint8_t>(a);
    }
    filtered[0] = static_cast<uint8_t>(PNG_SETTINGS.filter);
    for (std::size_t i = 0; i < line; ++i)
      filtered[i + 1] = PNG_SETTINGS.filter == 2 ? static_cast<uint8_t>(current[i] - previous[i]) : current[i];
    previous.swap(current);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    ok = drain(Z_NO_FLUSH);
  }
  ok = ok && drain(Z_FINISH) && writer.chunk("IEND", nullptr, 0);
  const bool closed = std::fclose(out.f) == 0;
  out.f = nullptr;
  if (!ok) throw fail(std::strerror(errno != 0 ? errno : EIO));
  if (!closed) throw fail(std::strerror(errno));
}

Surface read_png(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0, channels = 0;
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
      stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) == 0)
    throw std::runtime_error(file.string() + ": not a PNG picture");
  const std::unique_ptr<unsigned char, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4), stbi_image_free);
  if (!pixels) throw std::runtime_error(file.string() + ": not a PNG picture (" + stbi_failure_reason() + ")");
  const bool alpha = channels == 2 || channels == 4;
  Surface s = make_surface(alpha ? Format::argb32 : Format::rgb24, w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = s->row32(y);
    const unsigned char* p = pixels.get() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, p += 4) {
      const uint32_t a = alpha ? p[3] : 255;
      const auto pm = [&](uint32_t c) { return alpha ? (c * a + 127) / 255 : c; };
      row[x] = (alpha ? a << 24 : 0u) | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
    }
  }
  return s;
}

}  // namespace bench::render
