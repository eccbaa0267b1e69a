// The station directory: DOS names resolved without regard to case inside one folder, names
// that try to leave it, whole-file writes, wildcard listings and filling a new directory.
#include "platform/stationdir.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error.h"

namespace zova::platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    path_ = fs::temp_directory_path() /
            ("zova-stationdir-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StationDirTest : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path root = tmp.path() / "station";
  StationDir dir{root};
  void SetUp() override { fs::create_directories(root); }
};

TEST_F(StationDirTest, ResolvesDosNamesWhateverTheCaseOnDisk) {
  struct Case {
    std::string onDisk;  // relative to root
    std::string dosName;
  };
  const Case cases[] = {
      {"cfig71.zov", "\\CFIG71.ZOV"},
      {"CFIG71.ZOV", "CFIG71.ZOV"},
      {"Cfig71.Zov", "C:\\CFIG71.ZOV"},
      {"cfig71.zov", "c:cfig71.zov"},
      {"cfig71.zov", "CFIG71.ZOV   "},  // DOS ignores trailing blanks
      {"system/INITTAPR.TNC", "SYSTEM\\initTAPR.tnc"},
      {"system/INITTAPR.TNC", "\\System/InitTapr.TNC"},
      {"system/INITTAPR.TNC", "system\\\\inittapr.tnc"},
      {"system/INITTAPR.TNC", "SYSTEM  \\INITTAPR.TNC "},
      {"Maps/Usa/East.map", "MAPS\\USA\\EAST.MAP"},
  };
  for (const auto& c : cases) {
    TempDir t;
    StationDir d(t.path());
    WriteFile(t.path() / c.onDisk, "x");
    StationDir::Resolved r = d.Resolve(c.dosName);
    EXPECT_EQ(r.error, 0) << c.dosName;
    EXPECT_EQ(r.path, t.path() / c.onDisk) << c.dosName;
    EXPECT_TRUE(d.Exists(c.dosName)) << c.dosName;
    std::ifstream in;
    EXPECT_EQ(d.OpenRead(c.dosName, in), 0) << c.dosName;
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && line == "x") << c.dosName;
  }
}

TEST_F(StationDirTest, ExactSpellingWinsOverAnotherCase) {
  WriteFile(root / "CFIG71.ZOV", "upper");
  WriteFile(root / "cfig71.zov", "lower");
  EXPECT_EQ(dir.Resolve("cfig71.zov").path, root / "cfig71.zov");
  EXPECT_EQ(dir.Resolve("CFIG71.ZOV").path, root / "CFIG71.ZOV");
  // Neither spelling given: the first in name order, whatever the listing order.
  EXPECT_EQ(dir.Resolve("Cfig71.zov").path, root / "CFIG71.ZOV");
}

TEST_F(StationDirTest, MissingFileAndMissingFolderAreToldApart) {
  WriteFile(root / "system/INITTAPR.TNC", "x");
  fs::create_directories(root / "SubDir");
  struct Case {
    std::string dosName;
    int readError, writeError;
  };
  const Case cases[] = {
      {"NOFILE.ZOV", kErrFileNotFound, 0},
      {"SYSTEM\\NOFILE.TNC", kErrFileNotFound, 0},
      {"NOFOLDER\\CFIG71.ZOV", kErrPathNotFound, kErrPathNotFound},
      {"SYSTEM\\NOFOLDER\\X.TNC", kErrPathNotFound, kErrPathNotFound},
      // A file where a folder should be is a missing folder.
      {"SYSTEM\\INITTAPR.TNC\\X", kErrPathNotFound, kErrPathNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dir.Resolve(c.dosName).error, c.readError) << c.dosName;
    EXPECT_EQ(dir.Resolve(c.dosName, true).error, c.writeError) << c.dosName;
    EXPECT_FALSE(dir.Exists(c.dosName)) << c.dosName;
    std::ifstream in;
    EXPECT_EQ(dir.OpenRead(c.dosName, in), c.readError) << c.dosName;
  }
  // A folder is no file to read.
  std::ifstream in;
  EXPECT_EQ(dir.OpenRead("SUBDIR", in), kErrFileNotFound);
}

TEST_F(StationDirTest, NewFileKeepsItsSpellingInAFolderOfAnotherCase) {
  fs::create_directories(root / "baks");
  StationDir::Resolved r = dir.Resolve("BAKS\\BACKUP.BK", true);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.path, root / "baks" / "BACKUP.BK");

  std::ofstream out;
  ASSERT_EQ(dir.OpenWrite("BAKS\\BACKUP.BK", out), 0);
  out << "one\n";
  out.close();
  ASSERT_EQ(dir.OpenWrite("baks\\backup.bk", out, true), 0);  // appends to the same file
  out << "two\n";
  out.close();
  EXPECT_EQ(FilesIn(root / "baks"), std::vector<std::string>{"BACKUP.BK"});
  EXPECT_EQ(ReadFile(root / "baks" / "BACKUP.BK"), "one\ntwo\n");
  ASSERT_EQ(dir.OpenWrite("Baks\\Backup.Bk   ", out), 0);  // truncates, trailing blanks go
  out << "three\n";
  out.close();
  EXPECT_EQ(FilesIn(root / "baks"), std::vector<std::string>{"BACKUP.BK"});
  EXPECT_EQ(ReadFile(root / "baks" / "BACKUP.BK"), "three\n");
}

TEST_F(StationDirTest, NamesThatTryToLeaveTheDirectoryAreRefused) {
  // Files of those names outside the station directory must never be reached.
  WriteFile(tmp.path() / "x", "outside");
  WriteFile(tmp.path() / "CFIG71.ZOV", "outside");
  WriteFile(root / "sub/keep.txt", "inside");
  const std::string cases[] = {
      "..\\x",
      "\\..\\..\\etc\\passwd",
      "SUB\\..\\..\\x",
      "../CFIG71.ZOV",
      "C:..\\CFIG71.ZOV",
      "..",
      ".\\CFIG71.ZOV",
      ".. \\x",                          // the blank DOS ignores must not hide a ".."
      std::string("CFIG71.ZOV\0/../x", 16),  // embedded NUL
      std::string("\0", 1),
      "",
      "\\",
      "C:",
      "   ",
      "SUB\\  \\keep.txt",
      "SUB\\*.TXT",
      "KEEP?.TXT",
      "AB:C",
      "A|B",
      "A\nB",
  };
  for (const auto& name : cases) {
    for (bool forWrite : {false, true}) {
      StationDir::Resolved r = dir.Resolve(name, forWrite);
      EXPECT_EQ(r.error, kErrBadFileName) << "'" << name << "' write=" << forWrite;
      EXPECT_TRUE(r.path.empty()) << name;
    }
    std::ofstream out;
    EXPECT_EQ(dir.OpenWrite(name, out), kErrBadFileName) << name;
    EXPECT_EQ(dir.WriteFileAtomic(name, "bad"), kErrBadFileName) << name;
    EXPECT_EQ(dir.MakeFolder(name), kErrBadFileName) << name;
  }
  EXPECT_EQ(ReadFile(tmp.path() / "x"), "outside");
  EXPECT_EQ(ReadFile(tmp.path() / "CFIG71.ZOV"), "outside");
  EXPECT_EQ(FilesIn(root), std::vector<std::string>{"sub"});
  EXPECT_EQ(FilesIn(root / "sub"), std::vector<std::string>{"keep.txt"});
}

TEST_F(StationDirTest, AbsoluteUnixPathStaysInsideTheDirectory) {
  // A leading "/" is a separator like "\": the name starts at the station directory, so
  // the system's own files are never reached.
  ASSERT_TRUE(fs::exists("/etc/passwd"));
  EXPECT_EQ(dir.Resolve("/etc/passwd").error, kErrPathNotFound);
  EXPECT_EQ(dir.Resolve("/etc/passwd", true).error, kErrPathNotFound);
  EXPECT_EQ(dir.WriteFileAtomic("/etc/passwd", "x"), kErrPathNotFound);
  WriteFile(root / "ETC/PASSWD", "mine");
  StationDir::Resolved r = dir.Resolve("/etc/passwd");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.path, root / "ETC/PASSWD");
  for (const std::string name : {"/tmp", "/"}) {
    StationDir::Resolved t = dir.Resolve(name, true);
    EXPECT_TRUE(t.error != 0 || t.path.string().rfind(root.string() + "/", 0) == 0) << name;
  }
}

TEST_F(StationDirTest, WriteFileAtomicReplacesContentAndLeavesNoTempFile) {
  fs::create_directories(root / "system");
  WriteFile(root / "cfig71.zov", "old contents that are longer than the new ones\n");
  EXPECT_EQ(dir.WriteFileAtomic("\\CFIG71.ZOV", "new\n"), 0);
  EXPECT_EQ(ReadFile(root / "cfig71.zov"), "new\n");
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"cfig71.zov", "system"}));

  EXPECT_EQ(dir.WriteFileAtomic("SYSTEM\\New.Tnc", std::string(100000, 'z')), 0);
  EXPECT_EQ(ReadFile(root / "system" / "New.Tnc"), std::string(100000, 'z'));
  EXPECT_EQ(dir.WriteFileAtomic("system\\NEW.TNC", ""), 0);
  EXPECT_EQ(ReadFile(root / "system" / "New.Tnc"), "");
  EXPECT_EQ(FilesIn(root / "system"), std::vector<std::string>{"New.Tnc"});

  EXPECT_EQ(dir.WriteFileAtomic("NOFOLDER\\X.ZOV", "x"), kErrPathNotFound);
  // A folder of that name cannot be replaced by a file; nothing is left behind.
  EXPECT_EQ(dir.WriteFileAtomic("SYSTEM", "x"), kErrDeviceIo);
  EXPECT_TRUE(fs::is_directory(root / "system"));
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"cfig71.zov", "system"}));
}

TEST_F(StationDirTest, ListMatchesWildcardsSorted) {
  for (const char* f : {"baks/zz.bk", "baks/BACKUP.BK", "baks/Bk240612.bk", "baks/notes.txt",
                        "baks/BACKUP.BK.tmp~", "TK240612.HST", "tk010203.hst", "TK1.HST",
                        "TK1234567.HST", "README", "Cfig71.zov"})
    WriteFile(root / f, "x");
  fs::create_directories(root / "baks/OLD.BK");  // a folder is not listed
  fs::create_directories(root / "TKFOLDER.HST");
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"BAKS\\*.BK", {"BACKUP.BK", "Bk240612.bk", "zz.bk"}},
      {"\\baks\\*.bk", {"BACKUP.BK", "Bk240612.bk", "zz.bk"}},
      {"C:\\BAKS\\B*.BK  ", {"BACKUP.BK", "Bk240612.bk"}},
      {"BAKS\\", {"BACKUP.BK", "BACKUP.BK.tmp~", "Bk240612.bk", "notes.txt", "zz.bk"}},
      {"TK??????.HST", {"tk010203.hst", "TK240612.HST"}},
      {"C:TK*.HST", {"tk010203.hst", "TK1.HST", "TK1234567.HST", "TK240612.HST"}},
      {"*.ZOV", {"Cfig71.zov"}},
      {"README.*", {"README"}},
      {"NOFOLDER\\*.*", {}},
      {"..\\*.*", {}},
      {"BAKS\\*.XYZ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(dir.List(c.pattern), c.names) << c.pattern;
}

TEST(DosWildcardMatch, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.BK", "BACKUP.BK", true},
      {"*.BK", "backup.bk", true},
      {"*.BK", "BACKUP.BKX", false},
      {"*.BK", "BACKUP.BK.tmp~", false},
      {"*.BK", ".BK", true},
      {"TK??????.HST", "TK240612.HST", true},
      {"TK??????.HST", "tk240612.hst", true},
      {"TK??????.HST", "TK2406123.HST", false},
      {"TK??????.HST", "TX240612.HST", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*", "anything.at.all", true},
      {"README.*", "README", true},
      {"README.*", "README.TXT", true},
      {"README.*", "READMEX", false},
      {"A*B*C", "AXXBYYC", true},
      {"A*B*C", "AXXBYY", false},
      {"A*B*C", "ABC", true},
      {"**", "", true},
      {"?", "", false},
      {"", "", true},
      {"", "A", false},
      {"?.BK", "AB.BK", false},
      {"B*.BK", "BB.BK", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(StationDirFill, CopiesMissingFilesAndNeverOverwritesTheUsers) {
  TempDir tmp;
  fs::path data = tmp.path() / "data";
  fs::path root = tmp.path() / "new" / "station";  // not there yet: made on the way
  WriteFile(data / "CFIG71.ZOV", "default config");
  WriteFile(data / "MAPLIST.ZOV", "default maps");
  WriteFile(data / "SYSTEM/INITTAPR.TNC", "default tapr");
  WriteFile(data / "SYSTEM/INITKAM.TNC", "default kam");
  WriteFile(data / "MAPS/USA.MAP", "usa");
  WriteFile(data / "HELP", "help folder in data");

  std::string message;
  ASSERT_TRUE(StationDir::FillFrom(root, data, &message)) << message;
  EXPECT_EQ(ReadFile(root / "CFIG71.ZOV"), "default config");
  EXPECT_EQ(ReadFile(root / "SYSTEM/INITKAM.TNC"), "default kam");
  EXPECT_EQ(ReadFile(root / "MAPS/USA.MAP"), "usa");

  // The user changes, renames and removes things; a second fill restores only what is gone.
  fs::remove_all(root);
  WriteFile(root / "cfig71.zov", "my config");           // another case: still the user's
  WriteFile(root / "system/INITTAPR.TNC", "my tapr");    // folder of another case
  WriteFile(root / "MAPS", "a file where data has a folder");
  fs::create_directories(root / "help");                 // a folder where data has a file
  ASSERT_TRUE(StationDir::FillFrom(root, data, &message)) << message;
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"MAPLIST.ZOV", "MAPS", "cfig71.zov",
                                                     "help", "system"}));
  EXPECT_EQ(ReadFile(root / "cfig71.zov"), "my config");
  EXPECT_EQ(ReadFile(root / "MAPLIST.ZOV"), "default maps");
  EXPECT_EQ(FilesIn(root / "system"), (std::vector<std::string>{"INITKAM.TNC", "INITTAPR.TNC"}));
  EXPECT_EQ(ReadFile(root / "system/INITTAPR.TNC"), "my tapr");
  EXPECT_EQ(ReadFile(root / "system/INITKAM.TNC"), "default kam");
  EXPECT_EQ(ReadFile(root / "MAPS"), "a file where data has a folder");
  EXPECT_TRUE(fs::is_empty(root / "help"));

  // No data folder: the directory is still made and usable.
  fs::path bare = tmp.path() / "bare";
  EXPECT_TRUE(StationDir::FillFrom(bare, tmp.path() / "no-data", &message));
  EXPECT_TRUE(fs::is_directory(bare));
  // A root that cannot be made is reported.
  message.clear();
  EXPECT_FALSE(StationDir::FillFrom(root / "cfig71.zov" / "x", data, &message));
  EXPECT_FALSE(message.empty());
}

TEST_F(StationDirTest, MakeFolder) {
  WriteFile(root / "Logs/old.log", "x");
  WriteFile(root / "AFILE", "x");
  struct Case {
    std::string dosName;
    int error;
    std::string made;  // the folder that exists afterwards, relative to root
  };
  const Case cases[] = {
      {"BAKS", 0, "BAKS"},
      {"BAKS", 0, "BAKS"},            // already there
      {"\\HSTS\\", 0, "HSTS"},
      {"LOGS", 0, "Logs"},            // there in another case: kept, not doubled
      {"LOGS\\NMEA", 0, "Logs/NMEA"},
      {"NONE\\SUB", kErrPathNotFound, ""},
      {"AFILE", kErrDeviceIo, ""},    // a file stands in the way
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dir.MakeFolder(c.dosName), c.error) << c.dosName;
    if (!c.made.empty()) {
      EXPECT_TRUE(fs::is_directory(root / c.made)) << c.dosName;
    }
  }
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"AFILE", "BAKS", "HSTS", "Logs"}));
  EXPECT_TRUE(fs::is_regular_file(root / "AFILE"));
  std::ofstream out;
  EXPECT_EQ(dir.OpenWrite("baks\\BACKUP.BK", out), 0);
}

}  // namespace
}  // namespace zova::platform
