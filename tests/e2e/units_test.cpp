// Stations heard through tncsim appear on the map page with their labels, and move there
// when they report again.
#include <gtest/gtest.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

const std::string kTncsim = std::string(ZOVA_BUILD_DIR) + "/tncsim";

// Row and column (1-based) of text on the screen dump, {0, 0} when it is not there.
std::pair<int, int> Where(const std::string& dump, const std::string& text) {
  for (int r = 1; r <= 25; ++r) {
    auto c = Row(dump, r).find(text);
    if (c != std::string::npos) return {r, static_cast<int>(c) + 1};
  }
  return {0, 0};
}

TEST(MapUnits, HeardStationsAreDrawnAndMove) {
  TempDir tmp;
  auto dir = tmp / "station";
  WriteFile(tmp / "fill.txt", "quit\n");
  ASSERT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "fill.txt").string()}, tmp), 0);
  std::filesystem::copy_file(std::string(ZOVA_SOURCE_DIR) + "/demo/CFIG71.ZOV", dir / "CFIG71.ZOV",
                             std::filesystem::copy_options::overwrite_existing);
  auto link = tmp / "tnc";
  Process tnc(kTncsim, {"--pty", link.string(), "--feed", "-"}, tmp / "tnc.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << tnc.Output();
  Process zova(ZOVA_BIN, {"--headless", "--dir", dir.string(), "--com1", link.string(), "--script", "-"},
               tmp / "zova.out");
  zova.Send("text " + (tmp / "ready.txt").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "ready.txt"); }, 20)) << zova.Output();

  tnc.Send("KX0ZZZ-9>ZOVA,WIDE*:@231234z3730.00N/09900.00W>090/045 eastbound\n");
  zova.Send("wait 2\nkey SPACE\nwait 1\ntext " + (tmp / "first.txt").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "first.txt"); }, 20)) << zova.Output();
  // Two degrees east (about 110 statute miles at this latitude: 7 columns at range 512).
  tnc.Send("KX0ZZZ-9>ZOVA,WIDE*:@231240z3730.00N/09700.00W>090/045 eastbound\n");
  zova.Send("wait 2\ntext " + (tmp / "second.txt").string() + "\nsnap " + (tmp / "second.png").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "second.png"); }, 20)) << zova.Output();

  std::string first = ReadFile(tmp / "first.txt"), second = ReadFile(tmp / "second.txt");
  auto a = Where(first, "KX0ZZZ-9"), b = Where(second, "KX0ZZZ-9");
  ASSERT_NE(a.first, 0) << first;
  ASSERT_NE(b.first, 0) << second;
  EXPECT_EQ(a.first, b.first) << "same latitude, same row";
  EXPECT_GT(b.second, a.second + 4) << "moved east on the map";
  zova.CloseInput();
  EXPECT_EQ(zova.Wait(10), 0) << zova.Output();
}

}  // namespace
}  // namespace zova::e2e
