// PNG files written with zlib: the signature, IHDR, the rows filtered and
// deflated band by band into IDAT chunks, IEND.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/draw/png.h"
// stb_image's PNG reader in this file alone, its names private to it.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace bench::draw {

namespace {

// Most significant byte first, the order PNG gives its chunk lengths and CRCs and zlib its
// checksum: 0x01020304 goes out as 01 02 03 04.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// Closes the file when write_png throws halfway. On the ordinary path write_png closes it itself,
// to see the result, and sets f to null so that it is not closed twice.
struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
};

class Writer {
 public:
  Writer(std::FILE* out) : out_(out) {}
  // The length counts the data alone, while the CRC runs over the type and the data. IEND comes
  // with a null pointer and size 0: crc32 given a null buffer returns its starting value, which
  // would lose the CRC of the type, so both it and the write of the data are skipped.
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

namespace {

// Row y as RGB or RGBA bytes (premultiplied alpha made straight).
void row_bytes(const Image& picture, int y, bool alpha, uint8_t* o) {
  const uint32_t* row = picture.row32(y);
  const int w = picture.width();
  if (!alpha) {
    for (int x = 0; x < w; ++x) {
      const uint32_t v = row[x];
      *o++ = static_cast<uint8_t>(v >> 16), *o++ = static_cast<uint8_t>(v >> 8), *o++ = static_cast<uint8_t>(v);
    }
    return;
  }
  for (int x = 0; x < w; ++x) {
    const uint32_t v = row[x], a = v >> 24;
    // Straight value = premultiplied * 255 / alpha, rounded: 64 at alpha 128 gives (16320 + 64) /
    // 128 = 128. Alpha 0 gives 0 rather than a division by zero, and the cap holds a channel
    // larger than its alpha to a byte.
    for (const uint32_t k : {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF})
      *o++ = static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>((k * 255 + a / 2) / a, 255));
    *o++ = static_cast<uint8_t>(a);
  }
}

// One band of rows filtered and deflated on its own: raw deflate, ended at
// a byte boundary, or the end of the stream for the last band.
struct Band {
  std::vector<uint8_t> out;
  // 1 is Adler-32's starting value. The checksum and the count of unfiltered-by-zlib bytes in raw
  // are what write_png needs to join the bands' checksums; ok stays false until deflate has
  // succeeded.
  uLong adler = 1;
  uLong raw = 0;
  bool ok = false;
};

// What one thread deflates with, kept from band to band: a huge picture's
// hundreds of bands take no more memory than its first.
struct Deflater {
  std::vector<uint8_t> above, current, filtered, out;
  z_stream z{};
  bool ready = false;
  explicit Deflater(const PngSettings& settings) {
    // Negative window bits ask for raw deflate with a 32K window and no header or trailer, since
    // write_png adds one of each around all the bands. A failure here is only noted: deflate_band
    // then leaves its band not ok, and write_png throws on the calling thread.
    ready = deflateInit2(&z, settings.level, Z_DEFLATED, -15, 8, settings.strategy) == Z_OK;
  }
  ~Deflater() {
    if (ready) deflateEnd(&z);
  }
  // A copy would end the same zlib state a second time in its destructor.
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

void deflate_band(const Image& picture, bool alpha, const PngSettings& settings, int y0, int y1, bool last,
                  Deflater& d, Band& band) {
  const std::size_t line = static_cast<std::size_t>(picture.width()) * (alpha ? 4 : 3);
  d.above.assign(line, 0);
  d.current.resize(line);
  // The Up filter needs the row above even where that row belongs to another band, so it is read
  // again from the picture. Above the picture's first row PNG takes zeros, which the assign has
  // put there.
  if (settings.filter == 2 && y0 > 0) row_bytes(picture, y0 - 1, alpha, d.above.data());
  // One byte more for each row, for the filter type in front of it.
  d.filtered.resize((line + 1) * static_cast<std::size_t>(y1 - y0));
  uint8_t* f = d.filtered.data();
  for (int y = y0; y < y1; ++y) {
    *f++ = static_cast<uint8_t>(settings.filter);
    if (settings.filter == 2) {
      row_bytes(picture, y, alpha, d.current.data());
      // Differences wrap modulo 256, as PNG wants: 10 under 12 is stored as 254. The swap then
      // makes this row the next one's row above, without a copy.
      for (std::size_t i = 0; i < line; ++i) f[i] = static_cast<uint8_t>(d.current[i] - d.above[i]);
      d.above.swap(d.current);
    } else {
      row_bytes(picture, y, alpha, f);
    }
    f += line;
  }
  band.raw = static_cast<uLong>(d.filtered.size());
  band.adler = adler32(1, d.filtered.data(), static_cast<uInt>(d.filtered.size()));
  // The reset starts a new stream in the memory already allocated, so no band refers back to bytes
  // of the band this thread deflated before it.
  if (!d.ready || deflateReset(&d.z) != Z_OK) return;
  // deflateBound does not promise room for a flush marker, hence the bytes on top. Output space
  // left over is also part of the test below, because a flush that filled the buffer may not be
  // complete.
  d.out.resize(deflateBound(&d.z, band.raw) + 16);
  d.z.next_in = d.filtered.data();
  d.z.avail_in = static_cast<uInt>(d.filtered.size());
  d.z.next_out = d.out.data();
  d.z.avail_out = static_cast<uInt>(d.out.size());
  const int r = deflate(&d.z, last ? Z_FINISH : Z_FULL_FLUSH);
  band.ok = (last ? r == Z_STREAM_END : r == Z_OK) && d.z.avail_in == 0 && d.z.avail_out > 0;
  band.out.assign(d.out.begin(), d.out.end() - d.z.avail_out);
}

}  // namespace

void write_png(const Image& picture, const std::filesystem::path& file, const PngSettings& settings) {
  const auto fail = [&](const std::string& why) {
    return std::runtime_error(file.string() + ": cannot write the picture (" + why + ")");
  };
  if (picture.format() == Format::a8) throw fail("not a colour picture");
  const bool alpha = picture.format() == Format::argb32;
  const int w = picture.width(), h = picture.height();
  const int per_band = std::max(settings.band_rows, 1);
  // Rounded up, so a shorter last band is counted: 130 rows in bands of 64 give (130 + 63) / 64 =
  // 3, the last with two rows.
  const int count = (h + per_band - 1) / per_band;
  const int workers = std::min({count, std::max(settings.threads, 1),
                                static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))});
  // A group of bands at a time, each written and dropped before the next
  // group is deflated: a huge picture holds a few bands, not all of them.
  const int group = 2 * workers;
  std::vector<std::unique_ptr<Deflater>> deflaters;
  for (int i = 0; i < workers; ++i) deflaters.push_back(std::make_unique<Deflater>(settings));
  const auto deflate_group = [&](std::vector<Band>& bands, int first) {
    const int end = std::min(count, first + group);
    bands.assign(static_cast<std::size_t>(end - first), {});
    std::atomic<int> next{first};
    std::atomic<int> worker{0};
    const auto work = [&] {
      // Each running copy of work takes a Deflater of its own. At most workers - 1 threads are
      // started and the caller is one more, so the index stays within deflaters. Bands are handed
      // out by next, and each result goes to its own slot, so the order in which they finish does
      // not matter.
      Deflater& d = *deflaters[static_cast<std::size_t>(worker.fetch_add(1))];
      for (int b; (b = next.fetch_add(1)) < end;)
        deflate_band(picture, alpha, settings, b * per_band, std::min(h, (b + 1) * per_band), b == count - 1, d,
                     bands[static_cast<std::size_t>(b - first)]);
    };
    std::vector<std::thread> threads;
    try {
      for (int i = 1; i < std::min(workers, end - first); ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: the bands left are deflated here.
    }
    work();
    // The joins must come before the return: the threads use this call's locals and the caller's
    // bands by reference.
    for (auto& t : threads) t.join();
  };
  File out{std::fopen(file.string().c_str(), "wb")};
  if (out.f == nullptr) throw fail(std::strerror(errno));
  Writer writer(out.f);
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, static_cast<uint32_t>(w));
  put32(ihdr, static_cast<uint32_t>(h));
  // Eight bits a channel, colour type 6 (RGBA) or 2 (RGB), then the standard compression and
  // filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  bool ok = writer.write(signature, sizeof signature) && writer.chunk("IHDR", ihdr.data(), ihdr.size());
  // The zlib stream: its header (the fastest compression), the bands, and
  // the checksum of all the rows.
  const int level = settings.level;
  const uint8_t cmf = 0x78, flg_level = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
  const auto flg = static_cast<uint8_t>(flg_level << 6);
  // The low five bits make the two header bytes a multiple of 31, as zlib requires. At level 1,
  // 0x7800 = 30720 leaves 30, so 1 is added and the header is 78 01.
  const uint8_t header[2] = {cmf, static_cast<uint8_t>(flg + (31 - (cmf * 256 + flg) % 31))};
  uLong adler = 1;
  std::vector<Band> bands;
  for (int first = 0; first < count && ok; first += group) {
    deflate_group(bands, first);
    for (std::size_t k = 0; k < bands.size() && ok; ++k) {
      Band& band = bands[k];
      const int b = first + static_cast<int>(k);
      if (!band.ok) throw fail("zlib failed");
      // Combining depends on order, so the bands are taken from first to last; the result is the
      // checksum of all the rows as if read in one go.
      adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.raw));
      if (b == 0) band.out.insert(band.out.begin(), header, header + 2);
      if (b == count - 1) put32(band.out, static_cast<uint32_t>(adler));
      ok = writer.chunk("IDAT", band.out.data(), band.out.size());
    }
  }
  ok = ok && writer.chunk("IEND", nullptr, 0);
  // Closing writes out what stdio still holds, so a full disk may show only here.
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
  // stb_image takes the length as an int, so a larger file is refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
      stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) == 0)
    throw std::runtime_error(file.string() + ": not a PNG picture");
  const std::unique_ptr<unsigned char, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4), stbi_image_free);
  if (!pixels) throw std::runtime_error(file.string() + ": not a PNG picture (" + stbi_failure_reason() + ")");
  // Four channels were asked for above, but channels still tells what the file has: 2 is grey with
  // alpha, 4 is RGB with alpha.
  const bool alpha = channels == 2 || channels == 4;
  Surface s = make_surface(alpha ? Format::argb32 : Format::rgb24, w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = s->row32(y);
    const unsigned char* p = pixels.get() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, p += 4) {
      const uint32_t a = alpha ? p[3] : 255;
      // Rounded to the nearest, and not fully reversible: 200 at alpha 128 is kept as 100, which
      // row_bytes turns back into 199.
      const auto pm = [&](uint32_t c) { return alpha ? (c * a + 127) / 255 : c; };
      row[x] = (alpha ? a << 24 : 0u) | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
    }
  }
  return s;
}

}  // namespace bench::draw
