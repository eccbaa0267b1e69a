// The station directory: DOS names resolved without regard to case inside one folder, names
// that try to leave it, the whole-file operations (the same cases on disk and in memory),
// safe writes and appends that fail without harm, wildcard listings, filling a new
// directory, and the line ends of both readers.
#include "platform/stationdir.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/memorydir.h"

namespace zova::platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  // The name joins the process id, which keeps test processes running side by side apart, with a
  // counter that keeps several folders within one process apart. The counter is static, so it goes
  // on counting from one object to the next.
  TempDir() {
    static int serial = 0;
    path_ = fs::temp_directory_path() /
            ("zova-stationdir-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    // A process id can come round again, so a folder left by an earlier run that ended abruptly
    // may bear this name; it is emptied out before use.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code doesn't throw on a file system error. An exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Lays a file out directly, making its parent folders and replacing what was there. Binary mode
// keeps "\r\n" as given, and the temporary stream closes at the end of the statement, so the text
// can be read back as soon as this returns.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Returns the bytes unchanged. A file that cannot be opened gives "" just as an empty one does, so
// a test that must tell the two apart has to check for the file itself.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Folders are named too, not just files, so one comparison shows both what should be there and
// what was left behind. A directory iterator has no set order, hence the sort; it goes by byte
// value, which puts "TEMP" before "cfig71.zov".
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Expected messages are built from the error number, not spelled out, because the wording belongs
// to the C library.
std::string Reason(int sysErr) { return std::strerror(sysErr); }

// ---------------------------------------------------------------------------------------
// The whole-file operations, case by case, on both backends: a directory laid out by the
// test, the operation, and what it returns and leaves behind.

// A station directory of one backend with the means to lay it out and look into it.
class Layout {
 public:
  // Tests own a layout through a pointer to this base class, so the destructor must be virtual for
  // the backend's own members to be released.
  virtual ~Layout() = default;
  virtual StationDir& dir() = 0;
  // Paths given to this and the methods below use "/" and the exact case as stored; DOS names go
  // only to the operations of dir().
  virtual void Put(const std::string& path, const std::string& text) = 0;
  virtual void Folder(const std::string& path) = 0;
  // No value means that there is no such file, while an empty string means an empty file. The
  // tests of empty writes and failed copies rely on the difference.
  virtual std::optional<std::string> Text(const std::string& path) const = 0;
  // Names of files and folders directly inside, sorted; "" stands for the station directory
  // itself.
  virtual std::vector<std::string> Entries(const std::string& folder) const = 0;
};

// Lays out and inspects through the file system and not through DiskDir, so a mistake in how
// DiskDir resolves names cannot hide itself by being made on both sides.
class DiskLayout : public Layout {
 public:
  StationDir& dir() override { return dir_; }
  void Put(const std::string& path, const std::string& text) override { WriteFile(tmp_.path() / path, text); }
  void Folder(const std::string& path) override { fs::create_directories(tmp_.path() / path); }
  std::optional<std::string> Text(const std::string& path) const override {
    // ReadFile alone would turn a missing file into "", so existence is settled first. A folder
    // also counts as no file.
    if (!fs::is_regular_file(tmp_.path() / path)) return std::nullopt;
    return ReadFile(tmp_.path() / path);
  }
  std::vector<std::string> Entries(const std::string& folder) const override { return FilesIn(tmp_.path() / folder); }

 private:
  // Must stay above dir_: members are initialised in the order declared, and dir_ takes its path
  // from here.
  TempDir tmp_;
  DiskDir dir_{tmp_.path()};
};

// Hands each call to MemoryDir's own helpers, which look paths up as spelled and so play the part
// that plain file access plays for the disk.
class MemoryLayout : public Layout {
 public:
  StationDir& dir() override { return dir_; }
  void Put(const std::string& path, const std::string& text) override { dir_.Put(path, text); }
  void Folder(const std::string& path) override { dir_.PutFolder(path); }
  std::optional<std::string> Text(const std::string& path) const override { return dir_.Text(path); }
  std::vector<std::string> Entries(const std::string& folder) const override { return dir_.Entries(folder); }

 private:
  MemoryDir dir_;
};

// One value of the test parameter. The name becomes the end of each test's name, so it may hold
// only characters that the test framework accepts there.
struct Backend {
  const char* name;
  // A factory and not a ready layout: it is called once for each test, so no test sees what
  // another one wrote.
  std::function<std::unique_ptr<Layout>()> make;
};

// Runs each test below once for each backend, with the same expectations, which is what holds the
// two implementations to the same behaviour.
class WholeFile : public ::testing::TestWithParam<Backend> {
 protected:
  // The spellings are mixed on purpose: the tests ask for these names in another case and expect
  // the stored one to survive. The listings compared at the end of several tests are exact, so an
  // entry added here has to be added there.
  void SetUp() override {
    at = GetParam().make();
    at->Put("cfig71.zov", "L1\r\nL2\r\n");
    // Has an empty line in the middle and no line end after "MON ON", so reading lines must keep
    // the one and still return the other.
    at->Put("system/INITTAPR.TNC", "* comment\r\nECHO OFF\r\n\r\nMON ON");
    at->Put("LOGS/NMEA1200.15", "N0CALL-9  $GPGGA,1\r\n");
    // The missing line end is what the append test needs to show that a new line doesn't run into
    // this one.
    at->Put("LOGS/unended.log", "half a line");
    at->Folder("BAKS");
    at->Folder("HSTS/Old");
  }
  std::unique_ptr<Layout> at;
};

// Puts each name through ReadFile, ReadLines and Exists, which must agree on whether the file is
// there and, when it is not, on the error.
TEST_P(WholeFile, ReadsFilesAndLinesWhateverTheCase) {
  struct Case {
    std::string dosName;
    int error;
    std::string text;  // the whole file when found
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"\\CFIG71.ZOV", 0, "L1\r\nL2\r\n", {"L1", "L2"}},
      {"c:Cfig71.Zov   ", 0, "L1\r\nL2\r\n", {"L1", "L2"}},
      {"SYSTEM\\initTAPR.tnc", 0, "* comment\r\nECHO OFF\r\n\r\nMON ON", {"* comment", "ECHO OFF", "", "MON ON"}},
      {"NOFILE.ZOV", kErrFileNotFound, "", {}},
      {"SYSTEM\\NOFILE.TNC", kErrFileNotFound, "", {}},
      {"BAKS", kErrFileNotFound, "", {}},  // a folder is no file
      {"NOFOLDER\\X.TNC", kErrPathNotFound, "", {}},
      {"SYSTEM\\INITTAPR.TNC\\X", kErrPathNotFound, "", {}},  // a file where a folder should be
      {"..\\CFIG71.ZOV", kErrBadFileName, "", {}},
      {"BAKS\\*.BK", kErrBadFileName, "", {}},
  };
  for (const auto& c : cases) {
    // Both outputs start with old content. The failing cases expect them empty, so a read that
    // returned its error and left the caller's variables alone would be noticed.
    std::string text = "stale";
    std::vector<std::string> lines{"stale"};
    FileStatus s = at->dir().ReadFile(c.dosName, text);
    EXPECT_EQ(s.error, c.error) << c.dosName;
    EXPECT_EQ(s.reason.empty(), c.error == 0) << c.dosName << ": " << s.reason;
    EXPECT_EQ(text, c.text) << c.dosName;
    EXPECT_EQ(at->dir().ReadLines(c.dosName, lines).error, c.error) << c.dosName;
    EXPECT_EQ(lines, c.lines) << c.dosName;
    // Exists also answers for folders: "BAKS" exists although reading it gives kErrFileNotFound.
    EXPECT_EQ(at->dir().Exists(c.dosName), c.error == 0 || c.dosName == "BAKS") << c.dosName;
  }
  // The reasons are the system's: what a later message shows the operator.
  std::string text;
  // The reason is finer than the DOS error in one place and coarser in another. A missing file and
  // a missing folder have different errors but share ENOENT, while a missing file and a folder
  // read as a file share kErrFileNotFound but differ in the reason.
  EXPECT_EQ(at->dir().ReadFile("NOFILE.ZOV", text).reason, Reason(ENOENT));
  EXPECT_EQ(at->dir().ReadFile("NOFOLDER\\X", text).reason, Reason(ENOENT));
  EXPECT_EQ(at->dir().ReadFile("BAKS", text).reason, Reason(EISDIR));
  EXPECT_EQ(at->dir().ReadFile("A|B", text).reason, Reason(EINVAL));
}

// The cases build on each other in one directory: the second creates "Backup.Bk" and the third
// must find it as "BACKUP.BK" and replace it, so their order matters.
TEST_P(WholeFile, WritesReplaceWholeFilesAndKeepTheirSpelling) {
  struct Case {
    std::string dosName, text;
    int error;
    // Left empty for the failing cases, which have no text to look up; the listings after the loop
    // show that they created nothing.
    std::string path;  // where the text is afterwards, as stored
  };
  const Case cases[] = {
      {"\\CFIG71.ZOV", "new\r\n", 0, "cfig71.zov"},      // the existing file, in its own case
      {"BAKS\\Backup.Bk  ", "bk\r\n", 0, "BAKS/Backup.Bk"},  // a new one keeps its spelling
      {"baks\\BACKUP.BK", "again", 0, "BAKS/Backup.Bk"},
      {"HSTS\\OLD\\TK1.HST", "", 0, "HSTS/Old/TK1.HST"},  // an empty file is a file
      {"NOFOLDER\\X.ZOV", "x", kErrPathNotFound, ""},
      {"BAKS", "x", kErrDeviceIo, ""},  // a folder cannot be replaced by a file
      {"\\..\\x", "x", kErrBadFileName, ""},
  };
  for (const auto& c : cases) {
    FileStatus s = at->dir().WriteFile(c.dosName, c.text);
    EXPECT_EQ(s.error, c.error) << c.dosName;
    EXPECT_EQ(s.reason.empty(), c.error == 0) << c.dosName;
    if (!c.path.empty()) {
      // Compares an optional with a string, so a missing file fails even where the expected text
      // is "", as for "TK1.HST".
      EXPECT_EQ(at->Text(c.path), c.text) << c.dosName;
    }
  }
  // An exact list, so a second file in another case, a stray temporary file or a folder made for
  // "NOFOLDER" would show up here.
  EXPECT_EQ(at->Entries(""), (std::vector<std::string>{"BAKS", "HSTS", "LOGS", "cfig71.zov", "system"}));
  EXPECT_EQ(at->Entries("BAKS"), std::vector<std::string>{"Backup.Bk"});
  EXPECT_EQ(at->Entries("HSTS/Old"), std::vector<std::string>{"TK1.HST"});
}

// Run in order, as "NEW.LOG" and "LF.LOG" are each created by one case and appended to by the
// next. Appending no lines must leave the text as it was.
TEST_P(WholeFile, AppendsLinesAndNeverRunsThemTogether) {
  struct Case {
    std::string dosName;
    std::vector<std::string> lines;
    // Goes after each line and also closes an unfinished last line first: "half a line" plus
    // {"next"} becomes "half a line", "\r\n", "next", "\r\n".
    std::string eol;
    int error;
    std::string path, after;
  };
  const Case cases[] = {
      {"logs\\NMEA1200.15", {"N0CALL-9  $GPRMC,2"}, "\r\n", 0, "LOGS/NMEA1200.15",
       "N0CALL-9  $GPGGA,1\r\nN0CALL-9  $GPRMC,2\r\n"},
      {"LOGS\\NEW.LOG", {"one", "two"}, "\r\n", 0, "LOGS/NEW.LOG", "one\r\ntwo\r\n"},  // made when missing
      {"LOGS\\NEW.LOG", {}, "\r\n", 0, "LOGS/NEW.LOG", "one\r\ntwo\r\n"},
      {"LOGS\\UNENDED.LOG", {"next"}, "\r\n", 0, "LOGS/unended.log", "half a line\r\nnext\r\n"},
      {"LOGS\\LF.LOG", {"a"}, "\n", 0, "LOGS/LF.LOG", "a\n"},
      {"LOGS\\LF.LOG", {"b"}, "\n", 0, "LOGS/LF.LOG", "a\nb\n"},
      {"NOLOGS\\X.LOG", {"x"}, "\r\n", kErrPathNotFound, "", ""},
      {"HSTS\\OLD", {"x"}, "\r\n", kErrDeviceIo, "", ""},
      {"LOGS\\A?.LOG", {"x"}, "\r\n", kErrBadFileName, "", ""},
  };
  for (const auto& c : cases) {
    FileStatus s = at->dir().AppendLines(c.dosName, c.lines, c.eol);
    EXPECT_EQ(s.error, c.error) << c.dosName;
    EXPECT_EQ(s.reason.empty(), c.error == 0) << c.dosName;
    if (!c.path.empty()) {
      EXPECT_EQ(at->Text(c.path), c.after) << c.dosName;
    }
  }
  EXPECT_EQ(at->Entries("LOGS"), (std::vector<std::string>{"LF.LOG", "NEW.LOG", "NMEA1200.15", "unended.log"}));
}

// Three parts on one directory. The copies come first and change "cfig71.zov", then folders are
// added, and the listings at the end count on the result of both.
TEST_P(WholeFile, CopiesMakesFoldersAndLists) {
  struct CopyCase {
    std::string from, to;
    int error;
    std::string path, text;  // the copy, as stored, and what it holds
  };
  const CopyCase copies[] = {
      {"CFIG71.ZOV", "BAKS\\CFIG71.OLD", 0, "BAKS/CFIG71.OLD", "L1\r\nL2\r\n"},
      // Over a file, which keeps its own case.
      {"system\\inittapr.tnc", "\\CFIG71.ZOV", 0, "cfig71.zov", "* comment\r\nECHO OFF\r\n\r\nMON ON"},
      {"NOFILE", "BAKS\\X", kErrFileNotFound, "BAKS/X", ""},
      {"CFIG71.ZOV", "NOFOLDER\\X", kErrPathNotFound, "", ""},
  };
  for (const auto& c : copies) {
    EXPECT_EQ(at->dir().Copy(c.from, c.to).error, c.error) << c.from << " -> " << c.to;
    // With no "NOFOLDER" there is no place to look for a copy, so just the error is checked.
    if (c.path.empty()) continue;
    if (c.error) {
      // Wants no file at all, not an empty one: a missing source has to be noticed before the
      // target is created.
      EXPECT_FALSE(at->Text(c.path)) << c.to;
    } else {
      EXPECT_EQ(at->Text(c.path), c.text) << c.to;
    }
  }

  struct FolderCase {
    std::string dosName;
    int error;
  };
  // A folder that is already there counts as success in whatever case it is asked for, so "temp"
  // after "\\TEMP\\" gives 0 and adds nothing. Just the last part of a name is made; "NONE\\SUB"
  // fails because "NONE" is missing.
  const FolderCase folders[] = {
      {"\\TEMP\\", 0}, {"temp", 0}, {"hsts\\old", 0}, {"HSTS\\NEW", 0},
      {"NONE\\SUB", kErrPathNotFound}, {"CFIG71.ZOV", kErrDeviceIo}, {"..", kErrBadFileName},
  };
  for (const auto& c : folders) {
    FileStatus s = at->dir().MakeFolder(c.dosName);
    EXPECT_EQ(s.error, c.error) << c.dosName;
    // A file in the way must not pass for a folder, so for "CFIG71.ZOV" both the making and this
    // question have to say no.
    EXPECT_EQ(at->dir().IsFolder(c.dosName), c.error == 0) << c.dosName;
  }
  EXPECT_EQ(at->dir().MakeFolder("CFIG71.ZOV").reason, Reason(EEXIST));
  EXPECT_EQ(at->Entries(""), (std::vector<std::string>{"BAKS", "HSTS", "LOGS", "TEMP", "cfig71.zov", "system"}));
  EXPECT_EQ(at->Entries("HSTS"), (std::vector<std::string>{"NEW", "Old"}));

  at->Put("LOGS/BL151200.LOG", "x");
  at->Folder("LOGS/OLD.LOG");  // a folder is not listed
  EXPECT_EQ(at->dir().List("logs\\*.LOG"), (std::vector<std::string>{"BL151200.LOG", "unended.log"}));
  // A name that ends in a separator has no pattern, and lists each file of the folder.
  EXPECT_EQ(at->dir().List("LOGS\\"), (std::vector<std::string>{"BL151200.LOG", "NMEA1200.15", "unended.log"}));
  // The other entries of the station directory are folders, so this one file is the whole list.
  EXPECT_EQ(at->dir().List("*.*"), std::vector<std::string>{"cfig71.zov"});
  EXPECT_EQ(at->dir().List("NOFOLDER\\*.*"), std::vector<std::string>{});
}

// Names the backends that the WholeFile tests run on. A further backend needs a Layout of its own
// and one more entry here; the last argument makes the test names end in "Disk" or "Memory".
INSTANTIATE_TEST_SUITE_P(Backends, WholeFile,
                         ::testing::Values(Backend{"Disk", [] { return std::unique_ptr<Layout>(new DiskLayout); }},
                                           Backend{"Memory", [] { return std::unique_ptr<Layout>(new MemoryLayout); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The directory in memory: laid out and read back by a test, and writes that fail.

TEST(MemoryDir, FailedWritesChangeNothingAndSayWhy) {
  // The same five operations run three times on this one directory: under two different errors,
  // then with the failure switched off. The last round can succeed as expected only if the first
  // two left nothing behind.
  MemoryDir dir;
  dir.Put("BAKS/BACKUP.BK", "old backup");
  dir.Put("LOGS/A.LOG", "a\r\n");
  dir.Put("temp.pos", "street");
  struct Case {
    const char* what;
    std::function<FileStatus()> op;
  };
  // The operations hold a reference to dir and run when called, not when the table is built, so
  // each round meets the directory as it then is.
  const Case cases[] = {
      {"write", [&] { return dir.WriteFile("BAKS\\BACKUP.BK", "new backup"); }},
      {"new file", [&] { return dir.WriteFile("BAKS\\EVENT.BK", "event"); }},
      {"append", [&] { return dir.AppendLines("LOGS\\A.LOG", {"b"}); }},
      {"copy", [&] { return dir.Copy("temp.pos", "STREETS.GPS"); }},
      {"folder", [&] { return dir.MakeFolder("HSTS"); }},
  };
  const std::vector<std::string> before{"BAKS", "LOGS", "temp.pos"};
  // The DOS error is the same for both, so only the reason can tell the operator a full disk from
  // a broken one.
  for (int sysErr : {ENOSPC, EIO}) {
    dir.FailWrites(sysErr);
    for (const auto& c : cases) {
      FileStatus s = c.op();
      EXPECT_EQ(s.error, kErrDeviceIo) << c.what;
      EXPECT_EQ(s.reason, Reason(sysErr)) << c.what;
    }
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(dir.Entries("BAKS"), std::vector<std::string>{"BACKUP.BK"});
    EXPECT_EQ(dir.Text("BAKS/BACKUP.BK"), "old backup");
    EXPECT_EQ(dir.Text("LOGS/A.LOG"), "a\r\n");
    std::string text;
    EXPECT_TRUE(dir.ReadFile("BAKS\\BACKUP.BK", text).ok()) << "reading still works";
  }
  // Zero ends the failures. The log then reads "a\r\nb\r\n" with a single "b", although the append
  // was tried three times.
  dir.FailWrites(0);
  for (const auto& c : cases) EXPECT_TRUE(c.op().ok()) << c.what;
  EXPECT_EQ(dir.Text("STREETS.GPS"), "street");
  EXPECT_EQ(dir.Text("LOGS/A.LOG"), "a\r\nb\r\n");
}

TEST(MemoryDir, AFailureCanHitOneFileOnly) {
  MemoryDir dir;
  dir.PutFolder("BAKS");
  dir.PutFolder("LOGS");
  // The name is matched without regard to case and may be set before the file exists: here it
  // first matters when "LOGS\\BL151200.LOG" is about to be created.
  dir.FailWrites(ENOSPC, "logs\\bl151200.log");
  EXPECT_TRUE(dir.WriteFile("BAKS\\EVENT.BK", "bk").ok());
  FileStatus s = dir.WriteFile("LOGS\\BL151200.LOG", "log");
  EXPECT_EQ(s.error, kErrDeviceIo);
  EXPECT_EQ(s.reason, Reason(ENOSPC));
  EXPECT_EQ(dir.AppendLines("LOGS\\BL151200.LOG", {"x"}).error, kErrDeviceIo);
  EXPECT_TRUE(dir.AppendLines("LOGS\\OTHER.LOG", {"x"}).ok());
  // Neither the failed write nor the failed append created the file, while the one beside it went
  // through.
  EXPECT_EQ(dir.Entries("LOGS"), std::vector<std::string>{"OTHER.LOG"});
  // Nothing on the host stands behind a directory in memory, so its path is empty.
  EXPECT_EQ(dir.HostFolder(), fs::path());
}

TEST(MemoryDir, LaidOutAndTakenApartByTests) {
  MemoryDir dir;
  // Put takes either separator and drops a leading one, but keeps the case as written, so a test
  // can build what a case-sensitive disk could hold.
  dir.Put("\\MAPS\\usa\\EAST.MAP", "east");
  dir.Put("MAPS/USA/WEST.MAP", "west");  // another spelling of a folder is another folder
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"MAPS"});
  EXPECT_EQ(dir.Entries("MAPS"), (std::vector<std::string>{"USA", "usa"}));
  EXPECT_EQ(dir.Text("MAPS\\usa\\EAST.MAP"), "east");
  EXPECT_FALSE(dir.Text("MAPS/USA/EAST.MAP")) << "Text looks a file up as spelled";
  std::string text;
  // Unlike Text, this goes by DOS rules. Of the two folders "USA" and "usa", the exact spelling
  // "USA" is taken, and that is where "WEST.MAP" lies.
  EXPECT_TRUE(dir.ReadFile("maps\\USA\\west.map", text).ok());
  EXPECT_EQ(text, "west");
  // Removing a folder takes its files along.
  dir.Remove("MAPS/usa");
  EXPECT_EQ(dir.Entries("MAPS"), std::vector<std::string>{"USA"});
  EXPECT_FALSE(dir.Exists("MAPS\\usa\\EAST.MAP"));
  dir.Remove("MAPS/USA/WEST.MAP");
  // The folder outlives its last file; it goes only when removed by name.
  EXPECT_EQ(dir.Entries("MAPS/USA"), std::vector<std::string>{});
  EXPECT_TRUE(dir.IsFolder("MAPS\\USA"));
}

// ---------------------------------------------------------------------------------------
// Lines.

TEST(Lines, EndAsEachReaderExpects) {
  struct Case {
    std::string text;
    // The lines for LineEnds::Lf and for LineEnds::Any. With Lf a line ends at "\n" and loses one
    // CR before it or at the end of the text, so "a\r\r\nb" gives "a\r" and "b". With Any a CR, an
    // LF or the pair each end a line, so the same text gives "a", "" and "b".
    std::vector<std::string> lf, any;
  };
  // A line end closes a line and doesn't open another: "\n\n" is two empty lines, not three, and
  // an empty text has none. A NUL is ordinary text, which is why that case gives its lengths
  // explicitly.
  const Case cases[] = {
      {"", {}, {}},
      {"a", {"a"}, {"a"}},
      {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
      {"a\nb", {"a", "b"}, {"a", "b"}},
      {"a\rb\r", {"a\rb"}, {"a", "b"}},           // a CR alone ends a line only for DOS's reader
      {"a\r\r\nb", {"a\r", "b"}, {"a", "", "b"}},
      {"a\n\rb", {"a", "\rb"}, {"a", "", "b"}},
      {"\n\n", {"", ""}, {"", ""}},
      {"\r\n", {""}, {""}},
      {"a\r", {"a"}, {"a"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}, {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.text, LineEnds::Lf), c.lf) << testing::PrintToString(c.text);
    EXPECT_EQ(SplitLines(c.text, LineEnds::Any), c.any) << testing::PrintToString(c.text);
  }
  // The reader hands out views into the text itself.
  const std::string text = "first\r\nsecond\n";
  // The text is a named variable because the views point into it and are good only while it lives.
  LineReader reader(text);
  std::string_view line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "first");
  // Equal addresses, not just equal characters, show that nothing was copied.
  EXPECT_EQ(line.data(), text.data());
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "second");
  EXPECT_FALSE(reader.Next(line));
}

// ---------------------------------------------------------------------------------------
// The directory on disk: names, safe writes, listings, filling.

class StationDirTest : public ::testing::Test {
 protected:
  // The order of these three members matters, as each is built from the one above it. The DiskDir
  // is made before its folder exists, which SetUp then creates.
  TempDir tmp;
  // One level below the temporary folder, so a test can put files beside the station directory,
  // outside its reach, and still have them removed at the end.
  fs::path root = tmp.path() / "station";
  DiskDir dir{root};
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
    // A folder of its own for each case: "cfig71.zov" and "CFIG71.ZOV" in one place would be two
    // candidates for the same name.
    TempDir t;
    DiskDir d(t.path());
    WriteFile(t.path() / c.onDisk, "x\n");
    StationDir::Resolved r = d.Resolve(c.dosName);
    // The path comes back relative to the station directory, with "/" between its parts and in the
    // case found on disk, whatever the DOS name looked like.
    EXPECT_EQ(r.error, 0) << c.dosName;
    EXPECT_EQ(r.path, c.onDisk) << c.dosName;
    EXPECT_TRUE(d.Exists(c.dosName)) << c.dosName;
    std::vector<std::string> lines;
    EXPECT_TRUE(d.ReadLines(c.dosName, lines).ok()) << c.dosName;
    EXPECT_EQ(lines, std::vector<std::string>{"x"}) << c.dosName;
  }
}

// Needs a case-sensitive file system, where the two names are two files.
TEST_F(StationDirTest, ExactSpellingWinsOverAnotherCase) {
  WriteFile(root / "CFIG71.ZOV", "upper");
  WriteFile(root / "cfig71.zov", "lower");
  EXPECT_EQ(dir.Resolve("cfig71.zov").path, "cfig71.zov");
  EXPECT_EQ(dir.Resolve("CFIG71.ZOV").path, "CFIG71.ZOV");
  // Neither spelling given: the first in name order, whatever the listing order.
  EXPECT_EQ(dir.Resolve("Cfig71.zov").path, "CFIG71.ZOV");
  std::string text;
  ASSERT_TRUE(dir.ReadFile("Cfig71.zov", text).ok());
  EXPECT_EQ(text, "upper");
}

TEST_F(StationDirTest, MissingFileAndMissingFolderAreToldApart) {
  WriteFile(root / "system/INITTAPR.TNC", "x");
  fs::create_directories(root / "SubDir");
  struct Case {
    std::string dosName;
    // The error when the name is resolved for reading and for writing. A missing last part is an
    // error for reading only, since writing may create it; a missing folder is an error for both.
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
    std::string text;
    EXPECT_EQ(dir.ReadFile(c.dosName, text).error, c.readError) << c.dosName;
  }
  // A folder is no file to read.
  std::string text;
  // "SUBDIR" does find "SubDir", so the error comes from what it is and not from its spelling.
  EXPECT_EQ(dir.ReadFile("SUBDIR", text).error, kErrFileNotFound);
}

TEST_F(StationDirTest, NewFileKeepsItsSpellingInAFolderOfAnotherCase) {
  fs::create_directories(root / "baks");
  // The two parts follow different rules: the existing folder gives its stored spelling "baks",
  // and the new file keeps the one asked for.
  StationDir::Resolved r = dir.Resolve("BAKS\\BACKUP.BK", true);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.path, "baks/BACKUP.BK");

  ASSERT_TRUE(dir.WriteFile("BAKS\\BACKUP.BK", "one\n").ok());
  ASSERT_TRUE(dir.AppendLines("baks\\backup.bk", {"two"}, "\n").ok());  // adds to the same file
  EXPECT_EQ(FilesIn(root / "baks"), std::vector<std::string>{"BACKUP.BK"});
  EXPECT_EQ(ReadFile(root / "baks" / "BACKUP.BK"), "one\ntwo\n");
  ASSERT_TRUE(dir.WriteFile("Baks\\Backup.Bk   ", "three\n").ok());  // replaces, trailing blanks go
  EXPECT_EQ(FilesIn(root / "baks"), std::vector<std::string>{"BACKUP.BK"});
  EXPECT_EQ(ReadFile(root / "baks" / "BACKUP.BK"), "three\n");
}

TEST_F(StationDirTest, NamesThatTryToLeaveTheDirectoryAreRefused) {
  // Files of those names outside the station directory must never be reached.
  WriteFile(tmp.path() / "x", "outside");
  WriteFile(tmp.path() / "CFIG71.ZOV", "outside");
  WriteFile(root / "sub/keep.txt", "inside");
  // Any ".." or "." is refused, even where the path would end up inside again, and so are
  // wildcards, control characters, empty names and a colon after more than one letter. The name
  // with the NUL needs its length of 16: taken as a plain C string it would stop after ten
  // characters and be the harmless "CFIG71.ZOV".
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
    // Resolving for writing tolerates a missing file, but must not tolerate a bad name.
    for (bool forWrite : {false, true}) {
      StationDir::Resolved r = dir.Resolve(name, forWrite);
      EXPECT_EQ(r.error, kErrBadFileName) << "'" << name << "' write=" << forWrite;
      EXPECT_TRUE(r.path.empty()) << name;
    }
    std::string text;
    EXPECT_EQ(dir.ReadFile(name, text).error, kErrBadFileName) << name;
    EXPECT_EQ(dir.WriteFile(name, "bad").error, kErrBadFileName) << name;
    EXPECT_EQ(dir.AppendLines(name, {"bad"}).error, kErrBadFileName) << name;
    // The source is good and exists, so the error can only come from the target.
    EXPECT_EQ(dir.Copy("sub\\keep.txt", name).error, kErrBadFileName) << name;
    EXPECT_EQ(dir.MakeFolder(name).error, kErrBadFileName) << name;
  }
  // The errors alone don't prove that nothing was touched; the files outside and the listings
  // inside do.
  EXPECT_EQ(ReadFile(tmp.path() / "x"), "outside");
  EXPECT_EQ(ReadFile(tmp.path() / "CFIG71.ZOV"), "outside");
  EXPECT_EQ(FilesIn(root), std::vector<std::string>{"sub"});
  EXPECT_EQ(FilesIn(root / "sub"), std::vector<std::string>{"keep.txt"});
}

TEST_F(StationDirTest, AbsoluteUnixPathStaysInsideTheDirectory) {
  // A leading "/" is a separator like "\": the name starts at the station directory, so
  // the system's own files are never reached.
  ASSERT_TRUE(fs::exists("/etc/passwd"));
  // The station directory has no "etc" folder, hence kErrPathNotFound and not kErrBadFileName: the
  // name is well formed, and it resolves once such a folder and file exist inside, as below.
  EXPECT_EQ(dir.Resolve("/etc/passwd").error, kErrPathNotFound);
  EXPECT_EQ(dir.Resolve("/etc/passwd", true).error, kErrPathNotFound);
  EXPECT_EQ(dir.WriteFile("/etc/passwd", "x").error, kErrPathNotFound);
  WriteFile(root / "ETC/PASSWD", "mine");
  StationDir::Resolved r = dir.Resolve("/etc/passwd");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.path, "ETC/PASSWD");
  for (const std::string name : {"/tmp", "/"}) {
    StationDir::Resolved t = dir.Resolve(name, true);
    // Either an error or a relative path will do. A path starting with "/" would not: joining it
    // to the root with fs::path's "/" operator drops the root and yields the absolute path.
    EXPECT_TRUE(t.error != 0 || (!t.path.empty() && t.path[0] != '/')) << name;
  }
  EXPECT_EQ(dir.HostFolder(), root);
}

TEST_F(StationDirTest, WriteFileReplacesContentAndLeavesNoTempFile) {
  fs::create_directories(root / "system");
  // Longer than its replacement, so that writing over it without cutting it off would leave a
  // tail.
  WriteFile(root / "cfig71.zov", "old contents that are longer than the new ones\n");
  EXPECT_TRUE(dir.WriteFile("\\CFIG71.ZOV", "new\n").ok());
  EXPECT_EQ(ReadFile(root / "cfig71.zov"), "new\n");
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"cfig71.zov", "system"}));

  EXPECT_TRUE(dir.WriteFile("SYSTEM\\New.Tnc", std::string(100000, 'z')).ok());
  EXPECT_EQ(ReadFile(root / "system" / "New.Tnc"), std::string(100000, 'z'));
  std::string text;
  EXPECT_TRUE(dir.ReadFile("system\\new.tnc", text).ok());
  EXPECT_EQ(text, std::string(100000, 'z'));
  EXPECT_TRUE(dir.WriteFile("system\\NEW.TNC", "").ok());
  EXPECT_EQ(ReadFile(root / "system" / "New.Tnc"), "");
  // Still one file under its first spelling after two writes in different cases, and no temporary
  // file beside it.
  EXPECT_EQ(FilesIn(root / "system"), std::vector<std::string>{"New.Tnc"});

  EXPECT_EQ(dir.WriteFile("NOFOLDER\\X.ZOV", "x").error, kErrPathNotFound);
  // A folder of that name cannot be replaced by a file; nothing is left behind.
  EXPECT_EQ(dir.WriteFile("SYSTEM", "x").error, kErrDeviceIo);
  EXPECT_TRUE(fs::is_directory(root / "system"));
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"cfig71.zov", "system"}));
}

// Relies on how WriteFile works: the new text goes to a file named like the target plus ".tmp~" in
// the same folder, which takes the target's place only once it is complete. Each case spoils that
// temporary file. If the name changes, the cases must follow, or the writes will simply succeed.
TEST_F(StationDirTest, AFailedWriteLeavesTheOldFileAsItWas) {
  WriteFile(root / "BAKS/BACKUP.BK", "the old backup\r\n");
  struct Case {
    const char* what;
    std::function<void()> block;  // what makes the write fail
    int sysErr;
  };
  const Case cases[] = {
      // The temporary name is taken by a folder: the new file cannot even be started.
      {"temporary name taken", [&] { fs::create_directory(root / "BAKS/BACKUP.BK.tmp~"); }, EISDIR},
      // The temporary file is the full disk itself: writing it fails as a full disk does.
      {"disk full", [&] { fs::create_symlink("/dev/full", root / "BAKS/BACKUP.BK.tmp~"); }, ENOSPC},
  };
  for (const auto& c : cases) {
    // Clears the previous obstacle, since a link cannot be created over an existing entry. For a
    // link this removes the link itself and not the device it points to.
    fs::remove_all(root / "BAKS/BACKUP.BK.tmp~");
    c.block();
    FileStatus s = dir.WriteFile("BAKS\\BACKUP.BK", "the new backup\r\n");
    EXPECT_EQ(s.error, kErrDeviceIo) << c.what;
    EXPECT_EQ(s.reason, Reason(c.sysErr)) << c.what;
    EXPECT_EQ(ReadFile(root / "BAKS/BACKUP.BK"), "the old backup\r\n") << c.what;
  }
  fs::remove_all(root / "BAKS/BACKUP.BK.tmp~");
  EXPECT_TRUE(dir.WriteFile("BAKS\\BACKUP.BK", "the new backup\r\n").ok());
  EXPECT_EQ(ReadFile(root / "BAKS/BACKUP.BK"), "the new backup\r\n");
  EXPECT_EQ(FilesIn(root / "BAKS"), std::vector<std::string>{"BACKUP.BK"});
}

// Files may grow only to a given size while it lives: writes beyond it fail (EFBIG), as
// they do on a disk that fills up halfway through a write.
class FileSizeLimit {
 public:
  // Sets the limit for the whole process, so any file written while the object lives is subject to
  // it. Keep its scope small.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Going over the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write returns EFBIG instead.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = saved_;
    // Lowers just the soft limit. A process without privileges cannot raise a lowered hard limit
    // again, and the destructor could then not restore it.
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

TEST_F(StationDirTest, AnAppendCutShortIsTakenBack) {
  const std::string before = "N0CALL-9  $GPGGA,1\r\n";
  WriteFile(root / "LOGS/NMEA1200.15", before);
  const std::vector<std::string> lines(10, "N0CALL-9  $GPRMC,2,a line long enough to pass the limit");
  {
    // The file holds 20 bytes, so the limit is 120. Each new line takes 57 with its line end: the
    // first brings the file to 77, the second would end at 134. Some of the append therefore
    // reaches the disk before the failure, which is the case to be undone.
    FileSizeLimit limit(before.size() + 100);  // room for one or two lines, not ten
    FileStatus s = dir.AppendLines("LOGS\\NMEA1200.15", lines);
    EXPECT_EQ(s.error, kErrDeviceIo);
    EXPECT_EQ(s.reason, Reason(EFBIG));
    EXPECT_EQ(ReadFile(root / "LOGS/NMEA1200.15"), before) << "what did get written is taken back";
    // A new file that could not be written is not left behind either.
    EXPECT_EQ(dir.AppendLines("LOGS\\NEW.LOG", lines).error, kErrDeviceIo);
    // Nor is a whole write cut short left in place of the old file.
    EXPECT_EQ(dir.WriteFile("LOGS\\NMEA1200.15", std::string(1000, 'x')).error, kErrDeviceIo);
    EXPECT_EQ(ReadFile(root / "LOGS/NMEA1200.15"), before);
  }
  // Shows neither "NEW.LOG" nor a temporary file from the failed whole write.
  EXPECT_EQ(FilesIn(root / "LOGS"), std::vector<std::string>{"NMEA1200.15"});
  // With the limit lifted, the next append continues right after the old text, so the undo left no
  // gap or fragment.
  EXPECT_TRUE(dir.AppendLines("LOGS\\NMEA1200.15", {"next"}).ok());
  EXPECT_EQ(ReadFile(root / "LOGS/NMEA1200.15"), before + "next\r\n");
}

TEST_F(StationDirTest, ListMatchesWildcardsSorted) {
  for (const char* f : {"baks/zz.bk", "baks/BACKUP.BK", "baks/Bk240612.bk", "baks/notes.txt",
                        "baks/BACKUP.BK.tmp~", "TK240612.HST", "tk010203.hst", "TK1.HST",
                        "TK1234567.HST", "README", "Cfig71.zov"})
    WriteFile(root / f, "x");
  // Both folder names match patterns used below, so they would appear if entries were chosen by
  // name alone.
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
  // The pattern must cover the whole name, so "*.BK" doesn't match "BACKUP.BK.tmp~". A "*" may
  // stand for nothing, a "?" may not. As in DOS, a final ".*" also matches a name without a dot.
  // In "A*B*C" against "AXXBYYC" the stars take "XX" and "YY"; without the last "C" nothing is
  // left to match the end.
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

// Fills the same root twice: first from nothing, then over a directory laid out as a user might
// have changed it, where each clash with the data must go the user's way.
TEST(StationDirFill, CopiesMissingFilesAndNeverOverwritesTheUsers) {
  TempDir tmp;
  fs::path data = tmp.path() / "data";
  fs::path root = tmp.path() / "new" / "station";  // not there yet: made on the way
  WriteFile(data / "CFIG71.ZOV", "default config");
  WriteFile(data / "MAPLIST.ZOV", "default maps");
  WriteFile(data / "SYSTEM/INITTAPR.TNC", "default tapr");
  WriteFile(data / "SYSTEM/INITKAM.TNC", "default kam");
  WriteFile(data / "MAPS/USA.MAP", "usa");
  // A plain file in the data, set up for the second fill, where the user has a folder of that name
  // in another case.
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
  // Leaves "MAPS/USA.MAP" with nowhere to go. The fill has to pass over it and still report
  // success.
  WriteFile(root / "MAPS", "a file where data has a folder");
  fs::create_directories(root / "help");                 // a folder where data has a file
  ASSERT_TRUE(StationDir::FillFrom(root, data, &message)) << message;
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"MAPLIST.ZOV", "MAPS", "cfig71.zov",
                                                     "help", "system"}));
  EXPECT_EQ(ReadFile(root / "cfig71.zov"), "my config");
  EXPECT_EQ(ReadFile(root / "MAPLIST.ZOV"), "default maps");
  // The missing file went into the existing "system" folder; a second folder "SYSTEM" would have
  // shown in the listing of the root above.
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
  // A regular file stands where a parent folder would have to be, so the root cannot be created.
  EXPECT_FALSE(StationDir::FillFrom(root / "cfig71.zov" / "x", data, &message));
  // The message was emptied just before, so what it holds now comes from this call.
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
  // Run in order on one directory. "LOGS\\NMEA" shows that the new folder goes into the existing
  // "Logs", and a separator at the end of "\\HSTS\\" adds no further part to the name.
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
    EXPECT_EQ(dir.MakeFolder(c.dosName).error, c.error) << c.dosName;
    if (!c.made.empty()) {
      EXPECT_TRUE(fs::is_directory(root / c.made)) << c.dosName;
    }
  }
  // The listing is what rules out a second "LOGS" beside "Logs" and a half-made "NONE".
  EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"AFILE", "BAKS", "HSTS", "Logs"}));
  EXPECT_TRUE(fs::is_regular_file(root / "AFILE"));
  EXPECT_TRUE(dir.WriteFile("baks\\BACKUP.BK", "").ok());
}

}  // namespace
}  // namespace zova::platform
