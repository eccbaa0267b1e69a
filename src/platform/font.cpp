// PSF1/PSF2 console fonts and the code page 437 table that maps the program's characters
// onto the glyphs of a Unicode console font.
#include "platform/font.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <unordered_map>

namespace zova::platform {
namespace {

// Code page 437 as the IBM PC shows it, including the graphic glyphs of the control codes.
constexpr std::array<char16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alike code points tried when a font lacks the exact one.
struct Alternate {
  char32_t wanted, instead;
};
constexpr Alternate kAlternates[] = {
    {0x00DF, 0x03B2}, {0x00B5, 0x03BC}, {0x03B5, 0x2208}, {0x2219, 0x00B7},
    {0x00B7, 0x2219}, {0x00A0, 0x0020}, {0x25A0, 0x25AE}, {0x2302, 0x0394},
    {0x03A9, 0x2126}, {0x03A3, 0x2211}, {0x03C0, 0x220F}, {0x25BA, 0x25B6},
    {0x25BA, 0x25B8}, {0x25C4, 0x25C0}, {0x25C4, 0x25C2},
};

struct Parsed {
  int height = 0, bytesPerRow = 1;
  size_t count = 0, glyphBytes = 0, glyphOffset = 0;
  std::unordered_map<char32_t, size_t> byUnicode;  // first glyph that draws a code point
  bool hasTable = false;
};

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

bool ReadAll(const std::string& path, std::vector<uint8_t>* out) {
  gzFile f = gzopen(path.c_str(), "rb");  // also reads uncompressed files as they are
  if (!f) return false;
  uint8_t buf[16384];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out->insert(out->end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

// PSF1: 4-byte header; mode bit 0 = 512 glyphs, bit 1 = Unicode table (16-bit entries,
// 0xFFFF ends a glyph's list, 0xFFFE starts combining sequences we do not use).
bool ParsePsf1(const std::vector<uint8_t>& d, Parsed* p) {
  uint8_t mode = d[2];
  p->height = d[3];
  p->bytesPerRow = 1;
  p->glyphBytes = p->height;
  p->count = (mode & 1) ? 512 : 256;
  p->glyphOffset = 4;
  size_t at = p->glyphOffset + p->count * p->glyphBytes;
  if (p->height == 0 || d.size() < at) return false;
  if (!(mode & 6)) return true;
  p->hasTable = true;
  for (size_t g = 0; g < p->count && at + 1 < d.size(); ++g) {
    bool inSequence = false;
    while (at + 1 < d.size()) {
      char32_t u = d[at] | d[at + 1] << 8;
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      else if (!inSequence) p->byUnicode.emplace(u, g);
    }
  }
  return true;
}

// Decodes one UTF-8 code point; returns false on a malformed byte.
bool Utf8(const std::vector<uint8_t>& d, size_t* at, size_t end, char32_t* out) {
  uint8_t c = d[*at];
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || *at + extra >= end) return false;
  char32_t u = extra == 0 ? c : c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) u = u << 6 | (d[*at + i] & 0x3F);
  *at += extra + 1;
  *out = u;
  return true;
}

// PSF2: 32-byte header; flag bit 0 = Unicode table (UTF-8, 0xFF ends a glyph's list,
// 0xFE starts sequences).
bool ParsePsf2(const std::vector<uint8_t>& d, Parsed* p) {
  if (d.size() < 32) return false;
  uint32_t headerSize = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16),
           charSize = Le32(d, 20), height = Le32(d, 24), width = Le32(d, 28);
  if (height == 0 || height > 64 || width == 0 || width > 64 || count == 0 || count > 65536)
    return false;
  p->height = int(height);
  p->bytesPerRow = int((width + 7) / 8);
  p->glyphBytes = charSize;
  if (charSize < size_t(p->bytesPerRow) * height) return false;
  p->count = count;
  p->glyphOffset = headerSize;
  size_t at = size_t(headerSize) + size_t(count) * charSize;
  if (d.size() < at) return false;
  if (!(flags & 1)) return true;
  p->hasTable = true;
  for (size_t g = 0; g < p->count && at < d.size(); ++g) {
    bool inSequence = false;
    while (at < d.size()) {
      uint8_t c = d[at];
      if (c == 0xFF) { ++at; break; }
      if (c == 0xFE) { inSequence = true; ++at; continue; }
      char32_t u;
      if (!Utf8(d, &at, d.size(), &u)) { ++at; continue; }
      if (!inSequence) p->byUnicode.emplace(u, g);
    }
  }
  return true;
}

std::string FontDir() {
  if (const char* env = std::getenv("ZOVA_FONT_DIR"); env && *env) return env;
#ifdef ZOVA_FONT_DIR
  return ZOVA_FONT_DIR;
#else
  return "/usr/share/consolefonts";
#endif
}

}  // namespace

char32_t Cp437ToUnicode(unsigned char ch) { return kCp437[ch]; }

uint8_t Font::Row(unsigned char ch, int row) const {
  const auto& g = glyphs_[ch];
  return row >= 0 && size_t(row) < g.size() ? g[row] : 0;
}

std::shared_ptr<const Font> Font::Load(const std::string& path, std::string* message) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<const Font> {
    if (message) *message = why;
    return nullptr;
  };
  std::vector<uint8_t> data;
  if (!ReadAll(path, &data)) return fail("cannot read font file " + path);
  Parsed p;
  bool ok;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04)
    ok = ParsePsf1(data, &p);
  else if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
           data[3] == 0x86)
    ok = ParsePsf2(data, &p);
  else
    return fail(path + " is not a PSF console font");
  if (!ok) return fail(path + " is a damaged or truncated PSF font");

  auto font = std::make_shared<Font>();
  font->height_ = p.height;
  auto glyphRows = [&](size_t g) {
    std::vector<uint8_t> rows(p.height);
    const uint8_t* src = data.data() + p.glyphOffset + g * p.glyphBytes;
    for (int r = 0; r < p.height; ++r) rows[r] = src[r * p.bytesPerRow];  // leftmost 8 columns
    return rows;
  };
  auto find = [&](char32_t u) -> long {
    auto it = p.byUnicode.find(u);
    return it == p.byUnicode.end() ? -1 : long(it->second);
  };
  long question = p.hasTable ? find(U'?') : '?';
  for (int ch = 0; ch < 256; ++ch) {
    long g;
    if (!p.hasTable) {
      g = size_t(ch) < p.count ? ch : -1;  // a font without a table is taken as CP437-ordered
    } else {
      char32_t u = kCp437[ch];
      g = find(u);
      for (const auto& a : kAlternates)
        if (g < 0 && a.wanted == u) g = find(a.instead);
      // Blank cells stay blank; anything else the font cannot draw shows as '?'.
      if (g < 0 && u != 0 && u != 0x20 && u != 0xA0) g = question;
    }
    font->glyphs_[ch] = g >= 0 ? glyphRows(size_t(g)) : std::vector<uint8_t>(p.height, 0);
  }
  return font;
}

std::shared_ptr<const Font> Font::LoadConsoleFont(int height, std::string* message) {
  // Uni2 covers code page 437 best (box drawing, blocks, Greek, the graphic control glyphs;
  // only a few signs such as the infinity sign are missing); the others are fallbacks.
  const std::string h = std::to_string(height);
  const std::string names[] = {"Uni2-VGA" + h, "Lat15-VGA" + h, "Uni1-VGA" + h, "Lat2-VGA" + h};
  const std::string dir = FontDir();
  namespace fs = std::filesystem;
  for (const auto& name : names) {
    for (const char* ext : {".psf.gz", ".psf"}) {
      fs::path path = fs::path(dir) / (name + ext);
      std::error_code ec;
      if (fs::is_regular_file(path, ec)) return Load(path.string(), message);
    }
  }
  if (message)
    *message = "console font " + (fs::path(dir) / (names[0] + ".psf.gz")).string() +
               " not found (it comes with the console-setup-linux package)";
  return nullptr;
}

}  // namespace zova::platform
