// Bitmap console fonts (PSF1 and PSF2, plain or gzip-compressed) from Debian's console-setup
// fonts, indexed by code page 437 character: the font's Unicode table, when it has one,
// maps each CP437 byte to the glyph that draws it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zova::platform {

class Font {
 public:
  int Width() const { return 8; }
  int Height() const { return height_; }
  // One glyph row of a CP437 character: bit 7 is the leftmost pixel. Rows beyond the
  // glyph's height read as 0.
  uint8_t Row(unsigned char ch, int row) const;
  // All Height() rows of a CP437 character at once, for drawing a glyph row by row.
  const uint8_t* Glyph(unsigned char ch) const { return glyphs_[ch].data(); }

  // Loads a PSF file. Returns nullptr and sets *message when it cannot be read.
  static std::shared_ptr<const Font> Load(const std::string& path, std::string* message);
  // Finds and loads the console font of the given height (14 or 8) in a font folder
  // (default /usr/share/consolefonts, or $ZOVA_FONT_DIR).
  static std::shared_ptr<const Font> LoadConsoleFont(int height, std::string* message);

 private:
  int height_ = 0;
  std::array<std::vector<uint8_t>, 256> glyphs_;  // per CP437 code, height_ rows
};

// The Unicode code point of a code page 437 byte.
char32_t Cp437ToUnicode(unsigned char ch);

}  // namespace zova::platform
