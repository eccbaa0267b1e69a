// The station directory: the folder that holds the configuration, maps, backups and logs.
// The program names its files the DOS way ("\CFIG71.ZOV", "SYSTEM\initTAPR.tnc",
// "BAKS\BACKUP.BK", "MAPS\USA.MAP"): backslashes become slashes, a leading "\" or drive
// letter means the station directory itself, and each component is matched without regard
// to case. Names never leave the directory.
//
// Files are read and written whole: the lines or the text of a file, a new text written in
// place of the old one safely, lines added at the end, a copy, a folder listing. StationDir
// holds the name rules and the operations; DiskDir keeps the files in a folder of this
// machine, MemoryDir (memorydir.h) in memory, for tests.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zova::platform {

// What a file operation came to: 0 or the program's error code (53 file missing, 76 folder
// missing, 64 bad name, 57 any other failure), and for a failure the system's reason text.
struct FileStatus {
  int error = 0;
  std::string reason;
  bool ok() const { return error == 0; }
};

// Where lines end. Lf: at a line feed, a carriage return just before it dropped (a CR
// elsewhere belongs to the line). Any: at CR LF, at LF, or at a CR alone, as DOS's line
// input took them. Either way a last line without an end counts when it holds anything.
enum class LineEnds { Lf, Any };

// The lines of a text one after the other, as views into it (nothing is copied).
class LineReader {
 public:
  explicit LineReader(std::string_view text, LineEnds ends = LineEnds::Lf) : rest_(text), ends_(ends) {}
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
  LineEnds ends_;
};

std::vector<std::string> SplitLines(std::string_view text, LineEnds ends = LineEnds::Lf);

class StationDir {
 public:
  virtual ~StationDir() = default;

  // The whole text of a file. A folder is no file (53).
  FileStatus ReadFile(std::string_view dosName, std::string& text) const;
  // The lines of a file, in place of what `lines` held.
  FileStatus ReadLines(std::string_view dosName, std::vector<std::string>& lines,
                       LineEnds ends = LineEnds::Lf) const;
  // Writes a whole file safely: the new text under a temporary name in the same folder,
  // synced, then renamed over the old file, so a failure leaves the old file as it was.
  // Its folder must exist (76); a new file keeps the spelling it was given.
  FileStatus WriteFile(std::string_view dosName, std::string_view text);
  // Adds lines at the end of a file (made when missing), each followed by eol; a file whose
  // last line has no end gets one first, so lines never run together. A failure leaves the
  // file as it was. Appends are not synced: logs take a line every second or two.
  FileStatus AppendLines(std::string_view dosName, const std::vector<std::string>& lines,
                         std::string_view eol = "\r\n");
  // Copies a file over another (written as WriteFile writes).
  FileStatus Copy(std::string_view fromDosName, std::string_view toDosName);
  // Makes a missing folder ("BAKS", "LOGS"); one already there is fine.
  FileStatus MakeFolder(std::string_view dosName);
  // A file or folder of that name is there.
  bool Exists(std::string_view dosName) const;
  bool IsFolder(std::string_view dosName) const;
  // Names (as they are stored) of the files matching a DOS wildcard pattern such as
  // "BAKS\*.BK" or "HSTS\TK*.HST", sorted without regard to case.
  std::vector<std::string> List(std::string_view pattern) const;

  struct Resolved {
    std::string path;  // relative, "/" between components, existing names in their own case
    int error = 0;     // 0, 53 file missing, 76 folder missing, 64 bad name
  };
  // Finds a DOS name inside the directory. For reading the file must exist (53 if not);
  // for writing only its folder must (76 if not) and a new file keeps the given spelling.
  Resolved Resolve(std::string_view dosName, bool forWrite = false) const;

  // The folder of this machine the directory is (where the DOS command starts its shell);
  // empty when it is none.
  virtual std::filesystem::path HostFolder() const = 0;

  // Copies into root every file of dataDir that root lacks (folders too); never overwrites.
  // Returns false with a message when root cannot be made or written.
  static bool FillFrom(const std::filesystem::path& root, const std::filesystem::path& dataDir,
                       std::string* message);

 protected:
  // What a resolved path holds. Other: something that is neither a file nor a folder (a
  // dangling link, a device): it takes up its name but is not listed.
  enum class Kind { None, File, Folder, Other };

  // The backend's operations on resolved paths ("" is the directory itself). Write replaces
  // a file safely; Append adds text, first eolIfUnended when the file is not empty and does
  // not end in a line feed, and undoes a failed append.
  virtual Kind KindAt(const std::string& path) const = 0;
  virtual std::vector<std::string> NamesAt(const std::string& folder) const = 0;
  virtual FileStatus ReadAt(const std::string& path, std::string& text) const = 0;
  virtual FileStatus WriteAt(const std::string& path, std::string_view text) = 0;
  virtual FileStatus AppendAt(const std::string& path, std::string_view text, std::string_view eolIfUnended) = 0;
  virtual FileStatus MakeFolderAt(const std::string& path) = 0;

  // The status of a failure: the code, and the system's reason for errno value sysErr.
  static FileStatus Failed(int code, int sysErr);

 private:
  enum class Want { kAny, kFolder };
  std::string FindEntry(const std::string& folder, const std::string& name, Want want) const;
  int WalkFolders(const std::vector<std::string>& parts, size_t count, std::string& folder) const;
  FileStatus ForWriting(std::string_view dosName, std::string& path) const;
};

// The station directory as a folder of this machine.
class DiskDir : public StationDir {
 public:
  explicit DiskDir(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path HostFolder() const override { return root_; }

 protected:
  Kind KindAt(const std::string& path) const override;
  std::vector<std::string> NamesAt(const std::string& folder) const override;
  FileStatus ReadAt(const std::string& path, std::string& text) const override;
  FileStatus WriteAt(const std::string& path, std::string_view text) override;
  FileStatus AppendAt(const std::string& path, std::string_view text, std::string_view eolIfUnended) override;
  FileStatus MakeFolderAt(const std::string& path) override;

 private:
  std::filesystem::path Host(const std::string& path) const;
  std::filesystem::path root_;
};

// True when a DOS wildcard ("*.BK", "TK??????.HST") matches a name, without regard to case.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace zova::platform
