// A station directory held in memory, for unit tests: the same DOS names and operations as
// the directory on disk, files set up and read back by a test without a temporary folder,
// and writes that can be made to fail the way a full disk fails them.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stationdir.h"

namespace zova::platform {

class MemoryDir : public StationDir {
 public:
  // Puts a file as a test lays out a station; its folders are made on the way. Paths are
  // spelled as stored ("system/INITTAPR.TNC", "\" or "/" between components).
  void Put(std::string_view path, std::string_view text);
  void PutFolder(std::string_view path);
  // The text of the file stored under exactly that spelling; none when there is no such file.
  std::optional<std::string> Text(std::string_view path) const;
  // What a folder holds (files and folders, as spelled), sorted.
  std::vector<std::string> Entries(std::string_view folder = "") const;
  void Remove(std::string_view path);

  // From now on every write (whole, append, copy, new folder) fails with the I/O error and
  // the system's reason for sysErr (ENOSPC: the disk is full), and changes nothing; with a
  // DOS name, only the writes to that file. FailWrites(0) lets writes succeed again.
  void FailWrites(int sysErr, std::string_view dosName = {});

  std::filesystem::path HostFolder() const override { return {}; }

 protected:
  Kind KindAt(const std::string& path) const override;
  std::vector<std::string> NamesAt(const std::string& folder) const override;
  FileStatus ReadAt(const std::string& path, std::string& text) const override;
  FileStatus WriteAt(const std::string& path, std::string_view text) override;
  FileStatus AppendAt(const std::string& path, std::string_view text, std::string_view eolIfUnended) override;
  FileStatus MakeFolderAt(const std::string& path) override;

 private:
  bool Fails(const std::string& path) const;

  std::map<std::string, std::string> files_;  // by path, "/" between components
  std::set<std::string> folders_;             // the folders below the top
  int failErrno_ = 0;
  std::string failName_;
};

}  // namespace zova::platform
