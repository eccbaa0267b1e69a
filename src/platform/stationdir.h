// The station directory: the folder that holds the configuration, maps, backups and logs.
// The program names its files the DOS way ("\CFIG71.ZOV", "SYSTEM\initTAPR.tnc",
// "BAKS\BACKUP.BK", "MAPS\USA.MAP"): backslashes become slashes, a leading "\" or drive
// letter means the station directory itself, and each component is matched without regard
// to case. Names never leave the directory.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zova::platform {

class StationDir {
 public:
  explicit StationDir(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }

  struct Resolved {
    std::filesystem::path path;  // the file to use (existing name's own case, or the new name)
    int error = 0;               // 0, 53 file missing, 76 folder missing, 64 bad name
  };
  // Finds a DOS name inside the directory. For reading the file must exist (53 if not);
  // for writing only its folder must (76 if not) and a new file keeps the given spelling.
  Resolved Resolve(std::string_view dosName, bool forWrite = false) const;

  // Opens for reading / writing (truncating, or adding to the end). Returns 0 or the error code.
  int OpenRead(std::string_view dosName, std::ifstream& in) const;
  int OpenWrite(std::string_view dosName, std::ofstream& out, bool append = false) const;
  // Writes a whole file safely: to a temporary file in the same folder, then renamed over it.
  int WriteFileAtomic(std::string_view dosName, std::string_view contents) const;
  bool Exists(std::string_view dosName) const;
  // Names (as they are on disk) of the files matching a DOS wildcard pattern such as
  // "BAKS\*.BK" or "HSTS\TK*.HST", sorted.
  std::vector<std::string> List(std::string_view pattern) const;
  // Creates a missing folder (mkdir of "BAKS", "LOGS", ...). Returns 0 or an error code.
  int MakeFolder(std::string_view dosName) const;

  // Copies into root every file of dataDir that root lacks (folders too); never overwrites.
  // Returns false with a message when root cannot be made or written.
  static bool FillFrom(const std::filesystem::path& root, const std::filesystem::path& dataDir,
                       std::string* message);

 private:
  std::filesystem::path root_;
};

// True when a DOS wildcard ("*.BK", "TK??????.HST") matches a name, without regard to case.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace zova::platform
