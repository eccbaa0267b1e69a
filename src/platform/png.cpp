// Canvas::WritePng: the visible page in the palette's colours as an 8-bit RGB PNG, written
// under a temporary name and renamed so a reader never sees a half-written file.
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/canvas.h"

namespace zova::platform {
namespace {

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, so the longjmp of a libpng error skips no destructor.
bool Encode(FILE* f, int width, int height, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool Canvas::WritePng(const std::string& path) const {
  const int height = Height();
  std::array<Rgb, 16> rgb;
  for (int i = 0; i < 16; ++i) rgb[i] = PaletteRgb(i);
  std::vector<png_byte> image(size_t(kWidth) * height * 3);
  std::vector<png_bytep> rows(height);
  const uint8_t* px = Pixels(visible_);
  for (int y = 0; y < height; ++y) {
    rows[y] = image.data() + size_t(y) * kWidth * 3;
    for (int x = 0; x < kWidth; ++x) {
      const Rgb& c = rgb[px[size_t(y) * kWidth + x] & 15];
      rows[y][x * 3] = c.r;
      rows[y][x * 3 + 1] = c.g;
      rows[y][x * 3 + 2] = c.b;
    }
  }
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = Encode(f, kWidth, height, rows.data());
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace zova::platform
