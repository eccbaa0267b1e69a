// make install's rules (cmake --install) into a prefix of the test's own: the program, the
// data a new station starts with, the desktop entry, the icon and the manual page; and the
// installed program filling a new station from the installed data, also after the tree was
// moved elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/process.h"
#include "scoped_env.h"
#include "xvfb.h"

namespace zova::e2e {
namespace {

namespace fs = std::filesystem;

int RunProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& tmp, std::string* out) {
  Process p(program, args, tmp / "run.out");
  p.CloseInput();
  const int rc = p.Wait(120);
  *out = p.Output();
  return rc;
}

TEST(Install, PutsTheProgramItsDataTheDesktopEntryAndTheManualUnderThePrefix) {
  TempDir tmp;
  const fs::path prefix = tmp / "prefix";
  std::string out;
  ASSERT_EQ(RunProgram(CMAKE_COMMAND_PATH, {"--install", ZOVA_BUILD_DIR, "--prefix", prefix.string()}, tmp, &out), 0) << out;
  for (const char* file : {"bin/zova", "share/zova/data/MAPLIST.USA", "share/zova/data/SYSTEM/initTAPR.tnc",
                           "share/applications/zova.desktop", "share/icons/hicolor/scalable/apps/zova.svg",
                           "share/man/man1/zova.1"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  const std::string desktop = ReadFile(prefix / "share/applications/zova.desktop");
  EXPECT_NE(desktop.find("\nExec=zova\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=zova\n"), std::string::npos) << desktop;
  if (test::Xvfb::OnPath("desktop-file-validate")) {
    EXPECT_EQ(RunProgram("/usr/bin/env", {"desktop-file-validate", (prefix / "share/applications/zova.desktop").string()}, tmp,
                         &out),
              0)
        << out;
  }
  if (test::Xvfb::OnPath("groff")) {
    // The manual page formats without a warning.
    EXPECT_EQ(RunProgram("/usr/bin/env", {"groff", "-man", "-ww", "-z", (prefix / "share/man/man1/zova.1").string()}, tmp, &out), 0);
    EXPECT_EQ(out, "");
  }

  // The installed program fills a new station from the installed data (a file put there
  // shows which), wherever the tree was moved.
  test::ScopedEnv noData("ZOVA_DATA");
  WriteFile(prefix / "share/zova/data/SYSTEM/from-the-installed-data.txt", "here\n");
  WriteFile(tmp / "quit.txt", "quit\n");
  for (const char* tree : {"prefix", "moved"}) {
    if (tree == std::string("moved")) fs::rename(prefix, tmp / tree);
    const fs::path station = tmp / (std::string("station-") + tree);
    EXPECT_EQ(RunProgram((tmp / tree / "bin/zova").string(),
                  {"--headless", "--dir", station.string(), "--script", (tmp / "quit.txt").string()}, tmp, &out),
              0)
        << out;
    EXPECT_TRUE(fs::exists(station / "SYSTEM/from-the-installed-data.txt")) << tree;
    EXPECT_TRUE(fs::exists(station / "MAPLIST.USA")) << tree;
  }
  EXPECT_EQ(RunProgram((tmp / "moved/bin/zova").string(), {"--version"}, tmp, &out), 0);
  EXPECT_EQ(out, "zova 7.2b\n");
}

}  // namespace
}  // namespace zova::e2e
