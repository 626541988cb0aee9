/*
 * Saves pictures of the cockpit or of one window as PNG files and later lays them out on one
 * contact sheet. Each snapshot also leaves a small compressed thumbnail, stored under its file's
 * path. The sheet looks its pictures up by that path, reads the PNG only where no thumbnail is
 * found, checks the sheet's size before making it, and then unpacks and places the thumbnails one
 * at a time. The height of a thumbnail box follows the cockpit's screen, so the size check and the
 * layout both ask for it afresh.
 */
#include "bench/draw/flight_camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <zlib.h>

#include "bench/draw/resample.h"
#include "bench/draw/screen.h"
#include "bench/host/text.h"
#include "bench/sim/aircraft.h"

namespace bench::draw {

namespace {

constexpr int COLUMNS = 4, THUMB_W = 420, GAP = 16, CAPTION = 62, TITLE = 56;

// Every picture fits a box of the screen's proportions.
int thumb_height(host::Size screen) {
  // A screen of 1920x1080 gives 420 * 1080 / 1920 = 236.25, so 236. A screen without a width gets
  // a square box.
  return screen.w > 0 ? static_cast<int>(std::lround(static_cast<double>(THUMB_W) * screen.h / screen.w)) : THUMB_W;
}

// The contact sheet of `count` pictures: four a row under the title.
host::Size sheet_size(std::size_t count, int thumb_h) {
  // Rounds up to full rows: 5 pictures take 2. No pictures still take 1 row, so the sheet has a
  // height. The sum is done in 64 bits and capped, so a huge count gives a height that is too
  // large, not one that wrapped round.
  const auto rows = static_cast<long long>(std::max<std::size_t>(1, (count + COLUMNS - 1) / COLUMNS));
  const long long h = TITLE + rows * (thumb_h + CAPTION + GAP) + GAP;
  return {GAP + COLUMNS * (THUMB_W + GAP), static_cast<int>(std::min<long long>(h, INT32_MAX))};
}

// The picture scaled to fit the thumbnail box.
Surface thumbnail(const Image& picture, int box_h) {
  const double pw = picture.width(), ph = picture.height();
  // The smaller ratio makes both sides fit. Nothing caps it at 1, so a picture smaller than the
  // box is enlarged.
  const double scale = std::min(THUMB_W / pw, box_h / ph);
  // The lower bound of 1 matters for very flat pictures: 2000x2 scales by 0.21 to a height of
  // 0.42, which would round to 0, and no picture can be made with that.
  const int tw = std::clamp(static_cast<int>(std::lround(pw * scale)), 1, THUMB_W);
  const int th = std::clamp(static_cast<int>(std::lround(ph * scale)), 1, std::max(box_h, 1));
  Surface t = resample(picture, {scale, scale, 0, 0}, 0, {0, 0, tw, th});
  // The sheet copies thumbnails without blending, so transparency has to be resolved here. The
  // ground is the same colour as the box contact_sheet fills behind the picture.
  if (t->format() == Format::argb32) {
    // Over the dark ground the sheet gives it.
    Surface opaque = make_surface(Format::rgb24, tw, th);
    const Canvas c(*opaque);
    fill_clip(c, colour(0.2, 0.2, 0.22));
    paint_runs(c, *t, picture_runs(*t), 0, 0);
    return opaque;
  }
  return t;
}

// An RGB24 picture's rows deflated, and back.
std::vector<unsigned char> pack(const Image& rgb24) {
  // Rows are packed at 4 bytes a pixel without the picture's margin or stride, and unpack relies
  // on exactly this layout.
  const auto row = static_cast<uLong>(rgb24.width()) * 4;
  std::vector<unsigned char> rows(row * static_cast<uLong>(rgb24.height()));
  for (int y = 0; y < rgb24.height(); ++y) std::memcpy(&rows[row * static_cast<uLong>(y)], rgb24.row8(y), row);
  // compressBound gives the largest size the result can have, so the buffer is big enough; it is
  // cut to the real size afterwards.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<unsigned char> out(size);
  if (compress2(out.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 1) != Z_OK)
    throw std::runtime_error("cannot keep a thumbnail (zlib failed)");
  out.resize(size);
  out.shrink_to_fit();
  return out;
}

Surface unpack(int w, int h, const std::vector<unsigned char>& deflated) {
  Surface s = make_surface(Format::rgb24, w, h);
  const auto row = static_cast<uLong>(w) * 4;
  std::vector<unsigned char> rows(row * static_cast<uLong>(h));
  uLongf size = static_cast<uLongf>(rows.size());
  // The size is compared too, since data that inflates to fewer bytes than the picture needs would
  // leave rows unfilled.
  if (uncompress(rows.data(), &size, deflated.data(), static_cast<uLong>(deflated.size())) != Z_OK || size != rows.size())
    throw std::runtime_error("cannot read a kept thumbnail back (zlib failed)");
  for (int y = 0; y < h; ++y) std::memcpy(s->row8(y), &rows[row * static_cast<uLong>(y)], row);
  return s;
}

// Splits `text` into lines no wider than `width` at `size`.
std::vector<std::string> wrap(const Font& f, double size, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    // The second test lets a word wider than the whole line stand on a line of its own, uncut;
    // without it an empty line would be added before such a word.
    if (f.advance(longer, size) > width && !line.empty()) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void FlightCamera::snapshot(const sim::CockpitWindow* window, const std::filesystem::path& file) {
  Surface picture = window == nullptr ? draw_screen(renderer_, cockpit_) : draw_shown_window(renderer_, cockpit_, *window);
  save_png(*picture, file);
  const Surface thumb = thumbnail(*picture, thumb_height(cockpit_.screen_size()));
  // A second snapshot to the same file replaces the first one's thumbnail, just as it replaces the
  // PNG.
  thumbnails_[file] = {thumb->width(), thumb->height(), pack(*thumb)};
  // What the next picture does not draw again is not kept until the flight ends.
  renderer_.bitmaps().release_unused();
}

std::string FlightCamera::contact_sheet_fault(std::size_t snapshots) const {
  const int thumb_h = thumb_height(cockpit_.screen_size());
  const host::Size size = sheet_size(snapshots, thumb_h);
  // Both limits have to hold, the longest side and the total of pixels. An empty string means the
  // sheet can be made.
  if (size.h <= host::MAX_PLACED_SIDE && static_cast<long long>(size.w) * size.h <= host::MAX_PICTURE_PIXELS) return "";
  const long long tallest = std::min<long long>(host::MAX_PLACED_SIDE, host::MAX_PICTURE_PIXELS / size.w);
  // The height formula of sheet_size solved for the rows. With thumbnails 236 high a row takes 236
  // + 62 + 16 = 314, and 3 rows make 56 + 942 + 16 = 1014.
  const auto rows = std::max<long long>(0, (tallest - TITLE - GAP) / (thumb_h + CAPTION + GAP));
  return host::strprintf("a contact sheet of %zu snapshots would be %dx%d pixels, more than the %d on a side and %lld in all "
                   "a picture may have (at most %zu snapshots)",
                   snapshots, size.w, size.h, host::MAX_PLACED_SIDE, host::MAX_PICTURE_PIXELS,
                   static_cast<std::size_t>(rows) * COLUMNS);
}

std::filesystem::path FlightCamera::contact_sheet(const std::vector<sim::Snapshot>& snapshots, const std::string& title,
                                                 const std::filesystem::path& file) {
  // No gauge is drawn here: the bitmaps' memory is the sheet's.
  renderer_.bitmaps().release_all();
  // Snapshots taken by this camera have their thumbnails; another's are
  // read back. Each is unpacked only while it is copied onto the sheet.
  std::vector<Packed> read_back;
  std::vector<const Packed*> pictures;
  const int thumb_h = thumb_height(cockpit_.screen_size());
  for (const auto& s : snapshots) {
    if (auto it = thumbnails_.find(s.file); it != thumbnails_.end()) {
      pictures.push_back(&it->second);
      continue;
    }
    Surface p;
    try {
      p = read_png(s.file);
    } catch (const std::runtime_error&) {
      throw std::runtime_error(s.file.string() + ": cannot be read back");
    }
    const Surface thumb = thumbnail(*p, thumb_h);
    // No pointer to this entry is taken yet: read_back may move its entries as it grows.
    read_back.push_back({thumb->width(), thumb->height(), pack(*thumb)});
  }
  // Puts the pictures read back into their places, now that read_back no longer grows. Going from
  // the front keeps everything before i complete, so i is the right position: with A, B, C and
  // only B read back, the list A, C becomes A, B, C.
  for (std::size_t i = 0, k = 0; i < snapshots.size(); ++i)
    if (!thumbnails_.contains(snapshots[i].file)) pictures.insert(pictures.begin() + static_cast<std::ptrdiff_t>(i), &read_back[k++]);
  const int count = static_cast<int>(pictures.size());
  // Checked before the sheet's memory is asked for.
  if (const std::string fault = contact_sheet_fault(pictures.size()); !fault.empty()) throw std::runtime_error(fault);
  const host::Size size = sheet_size(pictures.size(), thumb_h);
  Surface sheet = make_surface(Format::rgb24, size.w, size.h);
  const Canvas c(*sheet);
  fill_clip(c, colour(0.93, 0.93, 0.9));
  const Font& f = font(renderer_.fonts().text);
  const uint32_t ink = colour(0.1, 0.1, 0.12);
  const auto ink_at = [ink](std::size_t) { return ink; };
  f.draw(c, GAP, 38, 24, 24, title, ink_at);
  for (int i = 0; i < count; ++i) {
    const auto& s = snapshots[static_cast<std::size_t>(i)];
    const Packed& packed = *pictures[static_cast<std::size_t>(i)];
    const Surface unpacked = unpack(packed.w, packed.h, packed.deflated);
    const Image& p = *unpacked;
    // Column and row come from the remainder and the quotient: i = 5 is column 1 of row 1, so x =
    // 16 + 436 = 452.
    const int x = GAP + (i % COLUMNS) * (THUMB_W + GAP);
    const int y = TITLE + (i / COLUMNS) * (thumb_h + CAPTION + GAP);
    fill(c, {static_cast<double>(x), static_cast<double>(y), static_cast<double>(THUMB_W), static_cast<double>(thumb_h)},
         colour(0.2, 0.2, 0.22));
    // Centres a picture that is narrower or lower than its box; the ground filled above shows at
    // the sides.
    copy(c, p, static_cast<int>(std::lround(x + (THUMB_W - p.width()) / 2.0)),
         static_cast<int>(std::lround(y + (thumb_h - p.height()) / 2.0)));
    const std::string head = host::strprintf("%d. %s  (%s)", i + 1, s.name.c_str(), host::format_time(s.seconds).c_str());
    f.draw(c, x, y + thumb_h + 17, 14, 14, head, ink_at);
    double line_y = y + thumb_h + 33;
    for (const auto& line : wrap(f, 12, s.caption, THUMB_W)) {
      // Lines sit 33, 47 and 61 below the picture. A fourth would be at 75, beyond the 62 kept for
      // captions, so longer captions are cut after three lines.
      if (line_y > y + thumb_h + CAPTION) break;
      f.draw(c, x, line_y, 12, 12, line, ink_at);
      line_y += 14;
    }
  }
  save_png(*sheet, file);
  return file;
}

}  // namespace bench::draw
