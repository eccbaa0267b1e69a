// The station directory: DOS names resolved inside one folder without regard to case, the
// whole-file operations on top of a backend, the backend of a folder of this machine, and
// filling a new directory from the data.
#include "platform/stationdir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace zova::platform {

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  auto la = a, lb = b;
  std::transform(la.begin(), la.end(), la.begin(), Lower);
  std::transform(lb.begin(), lb.end(), lb.begin(), Lower);
  return la != lb ? la < lb : a < b;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

struct Split {
  std::vector<std::string> parts;
  int error = 0;
};

// A drive letter ("C:") only names the station directory itself.
std::string_view DropDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.remove_prefix(2);
  return name;
}

// Breaks a DOS name into its components below the station directory. A drive letter or a
// leading separator only names the directory itself; nothing may climb out of it. DOS
// ignores blanks at the end of a name, so "CFIG71.ZOV   " is "CFIG71.ZOV"; a component of
// blanks alone is no name. Wildcards name no single file.
Split SplitDosName(std::string_view name) {
  Split s;
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    s.error = kErrBadFileName;
    return s;
  }
  name = DropDrive(name);
  std::string part;
  bool blanksOnly = false;
  auto finish = [&] {
    size_t end = part.find_last_not_of(' ');
    if (end == std::string::npos) {
      if (!part.empty()) blanksOnly = true;
      part.clear();
      return;
    }
    part.erase(end + 1);
    if (part == "." || part == "..") s.error = kErrBadFileName;
    s.parts.push_back(part);
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      finish();
    } else if (c == ':' || c == '<' || c == '>' || c == '|' || c == '"' || c == '*' ||
               c == '?' || static_cast<unsigned char>(c) < 0x20) {
      s.error = kErrBadFileName;
    } else {
      part += c;
    }
  }
  finish();
  if (s.parts.empty() || blanksOnly) s.error = kErrBadFileName;
  return s;
}

// The system's reason for a name that resolved to nothing.
int ResolveErrno(int code) { return code == kErrBadFileName ? EINVAL : ENOENT; }

// 0, or the errno of a failed write.
int WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The whole of a file of this machine, read with as few calls as its size allows.
FileStatus ReadHostFile(const fs::path& path, std::string& text) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {kErrDeviceIo, std::strerror(errno)};
  struct stat sb {};
  size_t size = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) ? static_cast<size_t>(sb.st_size) : 0;
  text.assign(size + 1, '\0');  // the room for one more byte sees the end in the same pass
  size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() * 2);  // longer than it said: it grows
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      text.clear();
      return {kErrDeviceIo, std::strerror(e)};
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Lines.

bool LineReader::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  size_t end = ends_ == LineEnds::Lf ? rest_.find('\n') : rest_.find_first_of("\r\n");
  size_t skip = 1;
  if (end == std::string_view::npos) {
    end = rest_.size();
    skip = 0;
  } else if (ends_ == LineEnds::Any && rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n') {
    skip = 2;
  }
  line = rest_.substr(0, end);
  if (ends_ == LineEnds::Lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  rest_.remove_prefix(end + skip);
  return true;
}

std::vector<std::string> SplitLines(std::string_view text, LineEnds ends) {
  std::vector<std::string> lines;
  LineReader reader(text, ends);
  for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
  return lines;
}

// ---------------------------------------------------------------------------------------
// Names.

FileStatus StationDir::Failed(int code, int sysErr) { return {code, std::strerror(sysErr)}; }

// The entry of folder whose name matches name without regard to case (an exact spelling
// wins, then the first in name order, so the choice does not depend on the listing order).
// Empty when there is none.
std::string StationDir::FindEntry(const std::string& folder, const std::string& name, Want want) const {
  auto fits = [&](const std::string& path) {
    Kind k = KindAt(path);
    return want == Want::kAny ? k != Kind::None : k == Kind::Folder;
  };
  std::string exact = Join(folder, name);
  if (fits(exact)) return exact;
  std::string best;
  for (const std::string& entry : NamesAt(folder)) {
    if (!SameIgnoringCase(entry, name) || !fits(Join(folder, entry))) continue;
    if (best.empty() || entry < best) best = entry;
  }
  return best.empty() ? std::string() : Join(folder, best);
}

// Walks the first count components as folders; error 76 when one is missing.
int StationDir::WalkFolders(const std::vector<std::string>& parts, size_t count, std::string& folder) const {
  folder.clear();
  for (size_t i = 0; i < count; ++i) {
    std::string next = FindEntry(folder, parts[i], Want::kFolder);
    if (next.empty()) return kErrPathNotFound;
    folder = next;
  }
  return 0;
}

StationDir::Resolved StationDir::Resolve(std::string_view dosName, bool forWrite) const {
  Resolved r;
  Split s = SplitDosName(dosName);
  if (s.error) {
    r.error = s.error;
    return r;
  }
  std::string folder;
  r.error = WalkFolders(s.parts, s.parts.size() - 1, folder);
  if (r.error) return r;
  const std::string& leaf = s.parts.back();
  std::string found = FindEntry(folder, leaf, Want::kAny);
  if (found.empty()) {
    if (!forWrite) {
      r.error = kErrFileNotFound;
      return r;
    }
    found = Join(folder, leaf);
  }
  r.path = found;
  return r;
}

// The path a write goes to: its folder must be there, and a folder is no file to replace.
FileStatus StationDir::ForWriting(std::string_view dosName, std::string& path) const {
  Resolved r = Resolve(dosName, true);
  if (r.error) return Failed(r.error, ResolveErrno(r.error));
  if (KindAt(r.path) == Kind::Folder) return Failed(kErrDeviceIo, EISDIR);
  path = r.path;
  return {};
}

// ---------------------------------------------------------------------------------------
// The whole-file operations.

FileStatus StationDir::ReadFile(std::string_view dosName, std::string& text) const {
  text.clear();
  Resolved r = Resolve(dosName);
  if (r.error) return Failed(r.error, ResolveErrno(r.error));
  if (KindAt(r.path) == Kind::Folder) return Failed(kErrFileNotFound, EISDIR);
  return ReadAt(r.path, text);
}

FileStatus StationDir::ReadLines(std::string_view dosName, std::vector<std::string>& lines, LineEnds ends) const {
  lines.clear();
  std::string text;
  FileStatus s = ReadFile(dosName, text);
  if (s.ok()) lines = SplitLines(text, ends);
  return s;
}

FileStatus StationDir::WriteFile(std::string_view dosName, std::string_view text) {
  std::string path;
  FileStatus s = ForWriting(dosName, path);
  return s.ok() ? WriteAt(path, text) : s;
}

FileStatus StationDir::AppendLines(std::string_view dosName, const std::vector<std::string>& lines,
                                   std::string_view eol) {
  std::string path;
  FileStatus s = ForWriting(dosName, path);
  if (!s.ok()) return s;
  std::string text;
  for (const auto& l : lines) {
    text += l;
    text += eol;
  }
  return AppendAt(path, text, eol);
}

FileStatus StationDir::Copy(std::string_view fromDosName, std::string_view toDosName) {
  std::string text;
  FileStatus s = ReadFile(fromDosName, text);
  return s.ok() ? WriteFile(toDosName, text) : s;
}

FileStatus StationDir::MakeFolder(std::string_view dosName) {
  Resolved r = Resolve(dosName, true);
  if (r.error) return Failed(r.error, ResolveErrno(r.error));
  switch (KindAt(r.path)) {
    case Kind::Folder:
      return {};
    case Kind::None:
      return MakeFolderAt(r.path);
    default:
      return Failed(kErrDeviceIo, EEXIST);  // a file stands in the way
  }
}

bool StationDir::Exists(std::string_view dosName) const { return Resolve(dosName).error == 0; }

bool StationDir::IsFolder(std::string_view dosName) const {
  Resolved r = Resolve(dosName);
  return r.error == 0 && KindAt(r.path) == Kind::Folder;
}

std::vector<std::string> StationDir::List(std::string_view pattern) const {
  std::vector<std::string> names;
  // A pattern ending in a separator lists the whole folder.
  std::string full(DropDrive(pattern));
  if (full.empty() || full.back() == '\\' || full.back() == '/') full += "*.*";
  // Wildcards are fine in the last component; only the folder part must be a plain name.
  size_t cut = full.find_last_of("\\/");
  std::string wild = cut == std::string::npos ? full : full.substr(cut + 1);
  std::string folderPart = cut == std::string::npos ? "" : full.substr(0, cut + 1);
  wild.erase(wild.find_last_not_of(' ') + 1);  // trailing blanks mean nothing, as in names
  if (wild.empty() || wild.find('\0') != std::string::npos) return names;
  std::string folder;
  if (folderPart.find_first_not_of("\\/") != std::string::npos) {
    Split s = SplitDosName(folderPart);
    if (s.error || WalkFolders(s.parts, s.parts.size(), folder)) return names;
  }
  for (const std::string& name : NamesAt(folder))
    if (KindAt(Join(folder, name)) == Kind::File && DosWildcardMatch(wild, name)) names.push_back(name);
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

// ---------------------------------------------------------------------------------------
// A folder of this machine.

DiskDir::DiskDir(fs::path root) : root_(std::move(root)) {}

fs::path DiskDir::Host(const std::string& path) const { return path.empty() ? root_ : root_ / path; }

StationDir::Kind DiskDir::KindAt(const std::string& path) const {
  const fs::path host = Host(path);
  struct stat sb {};
  if (::stat(host.c_str(), &sb) == 0) return S_ISDIR(sb.st_mode) ? Kind::Folder : S_ISREG(sb.st_mode) ? Kind::File : Kind::Other;
  if (::lstat(host.c_str(), &sb) == 0) return Kind::Other;  // a link to nothing
  return Kind::None;
}

std::vector<std::string> DiskDir::NamesAt(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Host(folder), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

FileStatus DiskDir::ReadAt(const std::string& path, std::string& text) const { return ReadHostFile(Host(path), text); }

FileStatus DiskDir::WriteAt(const std::string& path, std::string_view text) {
  const fs::path host = Host(path);
  fs::path tmp = host;
  tmp += ".tmp~";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Failed(kErrDeviceIo, errno);
  int err = WriteAll(fd, text);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), host.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return Failed(kErrDeviceIo, err);
  }
  // Make the rename itself durable.
  int dirFd = ::open(host.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

FileStatus DiskDir::AppendAt(const std::string& path, std::string_view text, std::string_view eolIfUnended) {
  const fs::path host = Host(path);
  bool created = false;
  int fd = ::open(host.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);  // cannot look back
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(host.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    created = fd >= 0;
  }
  if (fd < 0) return Failed(kErrDeviceIo, errno);
  struct stat sb {};
  const off_t size = ::fstat(fd, &sb) == 0 ? sb.st_size : 0;
  std::string joined;
  std::string_view out = text;
  char last = '\n';
  if (size > 0 && !eolIfUnended.empty() && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
    joined.append(eolIfUnended).append(text);
    out = joined;
  }
  int err = WriteAll(fd, out);
  // What a failed append wrote is taken back: the file is as it was, and a retry does not
  // double the lines that did get written.
  if (err && !created) (void)::ftruncate(fd, size);
  if (::close(fd) != 0 && !err) {
    err = errno;
    if (!created) (void)::truncate(host.c_str(), size);
  }
  if (err && created) ::unlink(host.c_str());
  return err ? Failed(kErrDeviceIo, err) : FileStatus{};
}

FileStatus DiskDir::MakeFolderAt(const std::string& path) {
  return ::mkdir(Host(path).c_str(), 0755) == 0 ? FileStatus{} : Failed(kErrDeviceIo, errno);
}

// ---------------------------------------------------------------------------------------
// Filling a new station directory.

namespace {

// Copies what `into` lacks of the host folder `from` into its folder `folder` (a resolved
// path, "" for the top), recursively.
bool CopyMissing(DiskDir& into, const fs::path& from, const std::string& folder, std::string* message) {
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    const std::string dosName = Join(folder, name);
    std::error_code fec;
    if (fs::is_directory(it->path(), fec)) {
      if (into.Exists(dosName) && !into.IsFolder(dosName)) continue;  // the user has a file of that name: leave it
      FileStatus s = into.MakeFolder(dosName);
      if (!s.ok()) {
        if (message) *message = "Cannot create " + (into.Root() / dosName).string() + ": " + s.reason;
        return false;
      }
      if (!CopyMissing(into, it->path(), into.Resolve(dosName).path, message)) return false;
    } else if (!into.Exists(dosName)) {
      std::string text;
      FileStatus s = ReadHostFile(it->path(), text);
      if (s.ok()) s = into.WriteFile(dosName, text);
      if (!s.ok()) {
        if (message) *message = "Cannot copy " + name + " into " + (into.Root() / folder).string() + ": " + s.reason;
        return false;
      }
    }
  }
  if (ec) {
    if (message) *message = "Cannot read " + from.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool StationDir::FillFrom(const fs::path& root, const fs::path& dataDir, std::string* message) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec || !fs::is_directory(root, ec)) {
    if (message)
      *message = "Cannot create the station directory " + root.string() +
                 (ec ? ": " + ec.message() : "");
    return false;
  }
  // Without a data folder there is nothing to copy; the directory itself is usable.
  if (!fs::is_directory(dataDir, ec)) return true;
  DiskDir into(root);
  return CopyMissing(into, dataDir, "", message);
}

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  // "NAME.*" also matches a name without an extension, as on DOS ("*.*" matches all).
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    pattern.remove_suffix(2);
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace zova::platform
