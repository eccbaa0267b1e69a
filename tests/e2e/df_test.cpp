// Direction finding end to end: a Doppler DF unit (devsim on a pseudo-terminal) on the
// second port and the vehicle heading from a GPS on the TNC port give the own report its
// bearing/hits-quality, which the TNC receives; DF reports heard from other stations draw
// their bearing lines, dashed by their quality, on the map.
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <vector>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

std::string WithChecksum(const std::string& body) {
  unsigned x = 0;
  for (char ch : body) x ^= static_cast<unsigned char>(ch);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", x);
  return "$" + body + "*" + hex;
}

bool HasLine(const std::string& log, const std::regex& re) {
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);)
    if (std::regex_match(l, re)) return true;
  return false;
}

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  bool Yellow(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0x55;  // colour 14
  }
};

bool ReadPng(const std::filesystem::path& path, Image& img) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  img.w = int(png.width);
  img.h = int(png.height);
  img.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  const bool ok = png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr);
  png_image_free(&png);
  return ok;
}

// The runs of yellow along a row from x0 to the right edge: lengths of lit and dark runs in
// turn, starting with the first lit one.
std::vector<int> Runs(const Image& img, int x0, int y) {
  std::vector<int> runs;
  bool lit = true;
  int n = 0, x = x0;
  while (x < img.w && !img.Yellow(x, y)) ++x;
  for (; x < img.w; ++x) {
    if (img.Yellow(x, y) == lit) {
      ++n;
      continue;
    }
    runs.push_back(n);
    lit = !lit;
    n = 1;
  }
  if (n > 0) runs.push_back(n);
  return runs;
}

// The demo's view: centre 38.5 N, 97.5 W, range 512 (the scale of the map projection).
struct View {
  float scale = 10000.0f / 512, xfac = 1.3714286f * std::cos(38.5f / 57.296f);
  int X(float lon) const { return int(std::lround((97.5f - lon) * scale * xfac + 320)); }
  int Y(float lat) const { return int(std::lround((38.5f - lat) * scale + 175)); }
};

TEST(DirectionFinding, DopplerBearingsGoOutAndHeardOnesAreDrawn) {
  TempDir tmp;
  const auto link = tmp / "df";
  Process dev(ZOVA_BUILD_DIR "/devsim", {"--pty", link.string(), "--feed", "-", "--period", "0.1"}, tmp / "dev.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << dev.Output();

  // A Doppler unit on COM2 read every 2 s; a GPS on the TNC port.
  LiveStation s(tmp);
  s.zovaArgs = {"--com2", link.string()};
  ASSERT_EQ(s.Start({}, {{11, "0,\"COM2:\""}, {12, "-1,0,\"4800\""}, {14, "99,0"}, {17, "2,10"}}), "");

  // Heading 100 at 10 knots, then a burst of three relative bearings: 20 + 100 = 120, four
  // hits for the three samples expected, quality 7.
  s.Hear(WithChecksum("GPRMC,120000,A,3700.00,N,09900.00,W,010,100,150624,,"));
  dev.Send("  10\n  20\n  30\n");
  const std::string shown = " DF Bearing/Hits-Quality = 120/407";
  std::string screen;
  EXPECT_TRUE(WaitUntil(
      [&] {
        screen = s.Text("poll.txt", "wait 0.5\n");
        return Row(screen, 1).find(shown) != std::string::npos;
      },
      40))
      << screen;

  // The own report with it, sent now.
  const std::regex report(
      "conv\tN0DEMO>ZOVA,RELAY:@[0-3][0-9]1200z3700\\.00N.09900\\.00W\\\\100/010/120/407/DSInc DF");
  s.zova().Send("key X\nkey P\n");
  EXPECT_TRUE(WaitUntil([&] { return HasLine(s.LogText(), report); }, 30)) << s.LogText();

  // Two DF reports from elsewhere: quality 3 (dashes of 6 in 16) and 8 (solid), due east.
  s.Hear("KD0DF>ZOVA,WIDE*:@" + Ddhhmm(-60) + "z3815.00N\\09815.00W\\000/000/090/903/BRG/QAL/");
  s.Hear("KD0DG>ZOVA,WIDE*:@" + Ddhhmm(-60) + "z3845.00N\\09815.00W\\000/000/090/908/BRG/QAL/");
  const std::string heard = s.Text("heard.txt", "wait 2\n");
  // The map without its vectors and labels (FEATURES All off), then its picture.
  const auto png = tmp / "df.png";
  s.Text("map.txt", "key SPACE\nkey M\nkey F\nkey A\nwait 1\nsnap " + png.string() + "\n");
  Image img;
  ASSERT_TRUE(ReadPng(png, img)) << heard;
  const View v;
  const int x0 = v.X(98.25f);
  // Both lines are 512 nautical miles long (8 x the range, at most 512).
  const int xEnd = v.X(98.25f - 512 / (60 * std::cos(38.5f / 57.296f)));
  std::vector<int> dashed = Runs(img, x0, v.Y(38.25f));
  ASSERT_GE(dashed.size(), 20u) << "a dashed line";
  // Between the first dash (under the symbol) and the last one (where the line ends): 6 lit,
  // 10 dark.
  int end = x0;
  for (size_t i = 0; i + 1 < dashed.size(); ++i) end += dashed[i];
  EXPECT_NEAR(end, xEnd, 16);
  for (size_t i = 1; i + 2 < dashed.size(); ++i) EXPECT_EQ(dashed[i], i % 2 == 0 ? 6 : 10) << i;
  std::vector<int> solid = Runs(img, x0 + 8, v.Y(38.75f));
  ASSERT_FALSE(solid.empty());
  EXPECT_NEAR(x0 + 8 + solid[0], xEnd, 2) << "solid to its end";
  EXPECT_EQ(solid.size(), 2u) << "and nothing after it";
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
