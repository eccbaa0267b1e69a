// Console font loading: the installed PSF fonts through code page 437, hand-made PSF1 and
// PSF2 files (plain and gzip), and the failures (missing file, missing font folder, junk).
#include "platform/font.h"

#include <gtest/gtest.h>

#include "scoped_env.h"
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

namespace zova::platform {
namespace {

using test::ScopedEnv;

namespace fs = std::filesystem;

fs::path ScratchDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("zova_font_test_" + name + "_" +
                                               std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}


bool Blank(const Font& f, unsigned char ch) {
  for (int r = 0; r < f.Height(); ++r)
    if (f.Row(ch, r)) return false;
  return true;
}

bool SameGlyph(const Font& f, unsigned char a, unsigned char b) {
  for (int r = 0; r < f.Height(); ++r)
    if (f.Row(a, r) != f.Row(b, r)) return false;
  return true;
}

TEST(Cp437, MapsBytesToUnicode) {
  struct Case {
    unsigned char ch;
    char32_t u;
  };
  const Case cases[] = {
      {0x01, 0x263A}, {0x0F, 0x263C}, {0x1F, 0x25BC}, {'A', U'A'},    {'~', U'~'},
      {0x7F, 0x2302}, {0x80, 0x00C7}, {0x9E, 0x20A7}, {0xB0, 0x2591}, {0xB3, 0x2502},
      {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xF8, 0x00B0},
      {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.ch), c.u) << int(c.ch);
}

TEST(ConsoleFont, InstalledFontsDrawCodePage437) {
  for (int height : {14, 8}) {
    std::string message;
    auto font = Font::LoadConsoleFont(height, &message);
    ASSERT_TRUE(font) << message;
    EXPECT_EQ(font->Height(), height);
    EXPECT_EQ(font->Width(), 8);
    EXPECT_TRUE(Blank(*font, ' '));
    EXPECT_FALSE(Blank(*font, 'A'));
    EXPECT_FALSE(SameGlyph(*font, 'A', 'B'));
    for (int r = 0; r < height; ++r) EXPECT_EQ(font->Row(0xDB, r), 0xFF) << "full block row " << r;
    // The horizontal box line is a full-width row with blank rows above and below it.
    int full = 0, empty = 0;
    for (int r = 0; r < height; ++r) {
      full += font->Row(0xC4, r) == 0xFF;
      empty += font->Row(0xC4, r) == 0;
    }
    EXPECT_GE(full, 1);
    EXPECT_EQ(full + empty, height);
    EXPECT_GE(empty, 2);
    // The vertical line has the same bits on every row.
    for (int r = 1; r < height; ++r) EXPECT_EQ(font->Row(0xB3, r), font->Row(0xB3, 0));
    EXPECT_NE(font->Row(0xB3, 0), 0);
    // Degree sign, a smiley and a Greek letter come from the Unicode table, not from '?'.
    for (unsigned char ch : {0xF8, 0x01, 0xE0, 0x7F}) {
      EXPECT_FALSE(Blank(*font, ch)) << int(ch);
      EXPECT_FALSE(SameGlyph(*font, ch, '?')) << int(ch);
    }
    EXPECT_EQ(font->Row('A', height), 0);
    EXPECT_EQ(font->Row('A', -1), 0);
  }
}

TEST(ConsoleFont, MissingFontFolderIsReported) {
  fs::path dir = ScratchDir("empty");
  ScopedEnv env("ZOVA_FONT_DIR", dir.string());
  std::string message;
  EXPECT_EQ(Font::LoadConsoleFont(14, &message), nullptr);
  EXPECT_NE(message.find(dir.string()), std::string::npos) << message;
  EXPECT_NE(message.find("VGA14"), std::string::npos) << message;
  EXPECT_NE(message.find("console-setup-linux"), std::string::npos) << message;
  fs::remove_all(dir);
}

TEST(ConsoleFont, FontFolderFromEnvironmentIsUsed) {
  fs::path dir = ScratchDir("env");
  // A tiny PSF1 font of height 3 under the name the loader looks for.
  std::vector<uint8_t> psf{0x36, 0x04, 0x00, 0x03};
  for (int g = 0; g < 256; ++g) psf.insert(psf.end(), {uint8_t(g), 0, uint8_t(g)});
  WriteFile(dir / "Uni2-VGA8.psf", psf);
  ScopedEnv env("ZOVA_FONT_DIR", dir.string());
  std::string message;
  auto font = Font::LoadConsoleFont(8, &message);
  ASSERT_TRUE(font) << message;
  EXPECT_EQ(font->Height(), 3);
  EXPECT_EQ(font->Row('Q', 2), 'Q');
  fs::remove_all(dir);
}

TEST(FontLoad, BadFilesGiveMessages) {
  fs::path dir = ScratchDir("bad");
  WriteFile(dir / "junk.psf", {'h', 'e', 'l', 'l', 'o', '!', '!', '!'});
  WriteFile(dir / "short.psf", {0x36, 0x04, 0x00, 0x0E, 1, 2, 3});
  struct Case {
    fs::path path;
    std::string says;
  };
  const Case cases[] = {
      {dir / "absent.psf.gz", "cannot read"},
      {dir / "junk.psf", "not a PSF"},
      {dir / "short.psf", "truncated"},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(Font::Load(c.path.string(), &message), nullptr) << c.path;
    EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  fs::remove_all(dir);
}

TEST(FontLoad, Psf1GzipWithoutTableIsTakenInCodePageOrder) {
  fs::path dir = ScratchDir("psf1");
  fs::path path = dir / "plain.psf.gz";
  std::vector<uint8_t> psf{0x36, 0x04, 0x00, 0x02};
  for (int g = 0; g < 256; ++g) psf.insert(psf.end(), {uint8_t(g), uint8_t(255 - g)});
  gzFile f = gzopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  gzwrite(f, psf.data(), unsigned(psf.size()));
  gzclose(f);
  std::string message;
  auto font = Font::Load(path.string(), &message);
  ASSERT_TRUE(font) << message;
  EXPECT_EQ(font->Height(), 2);
  for (unsigned char ch : {0x00, 0x41, 0xC4, 0xFF}) {
    EXPECT_EQ(font->Row(ch, 0), ch);
    EXPECT_EQ(font->Row(ch, 1), 255 - ch);
  }
  fs::remove_all(dir);
}

TEST(FontLoad, Psf2UnicodeTableMapsCodePage437) {
  fs::path dir = ScratchDir("psf2");
  // Four glyphs of 10 x 4 pixels (two bytes a row): a degree-like mark, '?', 'A' (also
  // listed for U+0391 Alpha) and a glyph reached only through a combining sequence.
  const uint32_t count = 4, height = 4, width = 10, rowBytes = 2;
  auto le32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
  };
  std::vector<uint8_t> psf{0x72, 0xB5, 0x4A, 0x86};
  le32(psf, 0);                   // version
  le32(psf, 32);                  // header size
  le32(psf, 1);                   // has a Unicode table
  le32(psf, count);
  le32(psf, height * rowBytes);   // bytes per glyph
  le32(psf, height);
  le32(psf, width);
  const uint8_t rows[4][4] = {{0x60, 0x90, 0x60, 0x00}, {0x3C, 0x04, 0x18, 0x10},
                              {0x18, 0x24, 0x3C, 0x24}, {0xFF, 0xFF, 0xFF, 0xFF}};
  for (const auto& g : rows)
    for (uint8_t r : g) psf.insert(psf.end(), {r, 0xC0});  // second byte: columns 9 and 10
  psf.insert(psf.end(), {0xC2, 0xB0, 0xFF});              // U+00B0
  psf.insert(psf.end(), {'?', 0xFF});
  psf.insert(psf.end(), {'A', 0xCE, 0x91, 0xFF});         // 'A', U+0391
  psf.insert(psf.end(), {0xFE, 'B', 0xCC, 0x81, 0xFF});   // only a sequence: B + accent
  WriteFile(dir / "uni.psf", psf);

  std::string message;
  auto font = Font::Load((dir / "uni.psf").string(), &message);
  ASSERT_TRUE(font) << message;
  ASSERT_EQ(font->Height(), 4);
  struct Case {
    unsigned char ch;
    int glyph;  // -1: blank
  };
  const Case cases[] = {{0xF8, 0}, {'A', 2}, {'B', 1}, {0xC4, 1}, {' ', -1}, {0x00, -1}};
  for (const auto& c : cases)
    for (int r = 0; r < 4; ++r)
      EXPECT_EQ(font->Row(c.ch, r), c.glyph < 0 ? 0 : rows[c.glyph][r]) << int(c.ch) << " row " << r;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zova::platform
