#include "sdl/pictures/picture_decoder.h"

#include <SDL_image.h>

#include <climits>
#include <cstddef>

#include "sdl/pictures/shapes.h"

namespace tramberla::sdl {
namespace {

unsigned byte_at(PictureBytes b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
long long big_endian(PictureBytes b, std::size_t at, int count) {
  long long v = 0;
  for (int i = 0; i < count; ++i) v = v << 8 | byte_at(b, at + static_cast<std::size_t>(i));
  return v;
}

std::optional<PictureHeader> png_header(PictureBytes b) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24) return std::nullopt;
  for (std::size_t i = 0; i < sizeof kSignature; ++i) {
    if (byte_at(b, i) != kSignature[i]) return std::nullopt;
  }
  if (b.substr(12, 4) != "IHDR") return std::nullopt;
  return PictureHeader{.width = big_endian(b, 16, 4), .height = big_endian(b, 20, 4)};
}

// Frame markers that carry the size: SOF0 to SOF15, but for DHT, JPG and DAC.
bool frame_marker(unsigned m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks the segments from the start marker to the end marker, over the
// coded data after each scan: libjpeg fills in grey what a cut file lacks
// and only warns, so a file without its end is told here.
std::optional<PictureHeader> jpeg_header(PictureBytes b) {
  if (b.size() < 4 || byte_at(b, 0) != 0xFF || byte_at(b, 1) != 0xD8) return std::nullopt;
  std::optional<PictureHeader> header;
  std::size_t at = 2;
  for (;;) {
    while (at < b.size() && byte_at(b, at) != 0xFF) ++at;          // stray bytes, as libjpeg skips them
    while (at + 1 < b.size() && byte_at(b, at + 1) == 0xFF) ++at;  // fill
    if (at + 1 >= b.size()) break;
    const unsigned marker = byte_at(b, at + 1);
    if (marker == 0xD9) return header;  // the end: whole
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) break;
    const std::size_t length = static_cast<std::size_t>(big_endian(b, at + 2, 2));
    if (length < 2 || at + 2 + length > b.size()) break;
    if (frame_marker(marker)) {
      if (length < 8) return std::nullopt;
      header = PictureHeader{.width = big_endian(b, at + 7, 2), .height = big_endian(b, at + 5, 2)};
    }
    at += 2 + length;
    if (marker == 0xDA) {
      // Coded data: a 0xFF in it is followed by 0 (a stuffed byte) or by a
      // restart marker; anything else is the next marker.
      while (at + 1 < b.size() &&
             !(byte_at(b, at) == 0xFF && byte_at(b, at + 1) != 0 && (byte_at(b, at + 1) & 0xF8) != 0xD0)) {
        ++at;
      }
    }
  }
  if (header) header->whole = false;
  return header;
}

}  // namespace

std::optional<PictureHeader> read_header(PictureBytes bytes) {
  if (std::optional<PictureHeader> png = png_header(bytes)) return png;
  return jpeg_header(bytes);
}

std::string refusal(PictureBytes bytes) {
  const std::optional<PictureHeader> h = read_header(bytes);
  if (!h || h->width <= 0 || h->height <= 0) return "il file non contiene un'immagine leggibile";
  if (h->width > kMostPictureSide || h->height > kMostPictureSide || h->width * h->height > kMostPicturePoints) {
    return "l'immagine è troppo grande: " + std::to_string(h->width) + " x " + std::to_string(h->height) +
           " punti (al massimo " + std::to_string(kMostPictureSide) + " per lato e " +
           std::to_string(kMostPicturePoints >> 20) + " milioni in tutto)";
  }
  if (!h->whole) return "l'immagine è danneggiata: il file finisce prima della fine dell'immagine";
  return {};
}

SurfacePtr decode_whole(PictureBytes bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  if (!refusal(bytes).empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SurfacePtr raw(IMG_Load_RW(rw, 1));
  if (!raw || raw->format->format == kPixelFormat) return raw;
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), kPixelFormat, 0));
}

SurfacePtr decode_to_size(PictureBytes bytes, int width, int height) {
  SurfacePtr whole = decode_whole(bytes);
  if (!whole || (whole->w == width && whole->h == height)) return whole;
  return stretch(whole.get(), width, height);
}

}  // namespace tramberla::sdl
