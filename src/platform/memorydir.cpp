// The station directory in memory: a map of paths to texts and a set of folders.
#include "platform/memorydir.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/error.h"

namespace zova::platform {

namespace {

// A test's path as stored: "/" between components, none at either end or doubled.
std::string Normal(std::string_view path) {
  std::string out;
  for (char c : path) {
    // Both separators become "/", and one that would lead or follow another is dropped, so
    // "\system\\A.TNC" is stored as "system/A.TNC".
    if (c == '\\') c = '/';
    if (c == '/' && (out.empty() || out.back() == '/')) continue;
    out += c;
  }
  // Doubled separators are already collapsed, so at most one is left to take off. A path of
  // separators alone comes out empty, which stands for the top folder.
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// The part of path after folder when it lies directly in it, else empty.
std::string_view ChildName(std::string_view path, const std::string& folder) {
  if (!folder.empty()) {
    // At least one character must follow the separator, and the separator itself is checked so
    // that "system2/A" does not count as lying in "system".
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
      return {};
    path.remove_prefix(folder.size() + 1);
  }
  return path.find('/') == std::string_view::npos ? path : std::string_view();
}

}  // namespace

void MemoryDir::PutFolder(std::string_view path) {
  const std::string p = Normal(path);
  // Each parent goes in before the path itself: "a/b/c" adds "a" and "a/b" here and the whole path
  // below.
  for (size_t cut = p.find('/'); cut != std::string::npos; cut = p.find('/', cut + 1)) folders_.insert(p.substr(0, cut));
  if (!p.empty()) folders_.insert(p);
}

void MemoryDir::Put(std::string_view path, std::string_view text) {
  const std::string p = Normal(path);
  const size_t cut = p.rfind('/');
  if (cut != std::string::npos) PutFolder(p.substr(0, cut));
  files_[p] = std::string(text);
}

std::optional<std::string> MemoryDir::Text(std::string_view path) const {
  auto it = files_.find(Normal(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MemoryDir::Entries(std::string_view folder) const {
  const std::string f = Normal(folder);
  std::vector<std::string> names;
  for (const auto& [path, text] : files_)
    if (auto n = ChildName(path, f); !n.empty()) names.emplace_back(n);
  for (const auto& path : folders_)
    if (auto n = ChildName(path, f); !n.empty()) names.emplace_back(n);
  // Files were gathered first and folders after them, so the joined list is not yet in order.
  std::sort(names.begin(), names.end());
  return names;
}

void MemoryDir::Remove(std::string_view path) {
  const std::string p = Normal(path);
  // The closing "/" limits the prefix match to what lies inside the folder: removing "system"
  // leaves "system2/A" alone.
  const std::string below = p + "/";
  files_.erase(p);
  folders_.erase(p);
  std::erase_if(files_, [&](const auto& f) { return f.first.compare(0, below.size(), below) == 0; });
  std::erase_if(folders_, [&](const std::string& f) { return f.compare(0, below.size(), below) == 0; });
}

void MemoryDir::FailWrites(int sysErr, std::string_view dosName) {
  failErrno_ = sysErr;
  failName_ = std::string(dosName);
}

// The file a failure is meant for is the one the name resolves to, or would be made as
// (then in whatever case the write spells it).
bool MemoryDir::Fails(const std::string& path) const {
  if (failErrno_ == 0) return false;
  if (failName_.empty()) return true;
  // The name is resolved anew at each write, so a failure can be set up before its file exists.
  const std::string target = Resolve(failName_, true).path;
  // The sizes must be compared first, since std::equal reads as many characters from path as
  // target has.
  return target.size() == path.size() &&
         std::equal(target.begin(), target.end(), path.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

StationDir::Kind MemoryDir::KindAt(const std::string& path) const {
  // The top folder is never kept in folders_, so the empty path is answered here.
  if (path.empty() || folders_.count(path)) return Kind::Folder;
  return files_.count(path) ? Kind::File : Kind::None;
}

std::vector<std::string> MemoryDir::NamesAt(const std::string& folder) const { return Entries(folder); }

FileStatus MemoryDir::ReadAt(const std::string& path, std::string& text) const {
  auto it = files_.find(path);
  if (it == files_.end()) return Failed(kErrDeviceIo, ENOENT);
  text = it->second;
  return {};
}

FileStatus MemoryDir::WriteAt(const std::string& path, std::string_view text) {
  if (Fails(path)) return Failed(kErrDeviceIo, failErrno_);
  files_[path] = std::string(text);
  return {};
}

FileStatus MemoryDir::AppendAt(const std::string& path, std::string_view text, std::string_view eolIfUnended) {
  // Tested before files_[path], which would otherwise create an empty file on a write that fails.
  if (Fails(path)) return Failed(kErrDeviceIo, failErrno_);
  std::string& f = files_[path];
  // With "\n" as the line end, appending "B" to "A" gives "A\nB"; a new or empty file gets no line
  // end first.
  if (!f.empty() && f.back() != '\n') f += eolIfUnended;
  f += text;
  return {};
}

FileStatus MemoryDir::MakeFolderAt(const std::string& path) {
  if (Fails(path)) return Failed(kErrDeviceIo, failErrno_);
  // Only this folder is added, not its parents as PutFolder does; one that already exists still
  // counts as success.
  folders_.insert(path);
  return {};
}

}  // namespace zova::platform
