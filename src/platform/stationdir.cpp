// The station directory: DOS names resolved inside one folder without regard to case,
// safe whole-file writes, wildcard listings, and filling a new directory from the data.
#include "platform/stationdir.h"

#include <fcntl.h>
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

enum class Want { kAny, kFolder };

// The entry of dir whose name matches name without regard to case (an exact spelling wins,
// then the first in name order, so the choice does not depend on the listing order).
// Empty when there is none.
fs::path FindEntry(const fs::path& dir, const std::string& name, Want want) {
  auto fits = [want](const fs::path& p) {
    std::error_code ec;
    return want == Want::kAny ? fs::exists(fs::symlink_status(p, ec)) : fs::is_directory(p, ec);
  };
  std::error_code ec;
  fs::path exact = dir / name;
  if (fits(exact)) return exact;
  std::string best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (!SameIgnoringCase(entry, name) || !fits(it->path())) continue;
    if (best.empty() || entry < best) best = entry;
  }
  return best.empty() ? fs::path() : dir / best;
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

// Walks the folder components; error 76 when one is missing.
int WalkFolders(const fs::path& root, const std::vector<std::string>& folders, size_t count,
                fs::path& dir) {
  dir = root;
  for (size_t i = 0; i < count; ++i) {
    fs::path next = FindEntry(dir, folders[i], Want::kFolder);
    if (next.empty()) return kErrPathNotFound;
    dir = next;
  }
  return 0;
}

int WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return 0;
}

bool CopyMissing(const fs::path& from, const fs::path& to, std::string* message) {
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    std::error_code fec;
    bool folder = fs::is_directory(it->path(), fec);
    fs::path have = FindEntry(to, name, Want::kAny);
    if (folder) {
      if (have.empty()) {
        have = to / name;
        if (!fs::create_directory(have, fec) && fec) {
          if (message) *message = "Cannot create " + have.string() + ": " + fec.message();
          return false;
        }
      } else if (!fs::is_directory(have, fec)) {
        continue;  // the user has a file of that name: leave it
      }
      if (!CopyMissing(it->path(), have, message)) return false;
    } else if (have.empty()) {
      fs::copy_file(it->path(), to / name, fs::copy_options::skip_existing, fec);
      if (fec) {
        if (message)
          *message = "Cannot copy " + name + " into " + to.string() + ": " + fec.message();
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

StationDir::StationDir(fs::path root) : root_(std::move(root)) {}

StationDir::Resolved StationDir::Resolve(std::string_view dosName, bool forWrite) const {
  Resolved r;
  Split s = SplitDosName(dosName);
  if (s.error) {
    r.error = s.error;
    return r;
  }
  fs::path dir;
  r.error = WalkFolders(root_, s.parts, s.parts.size() - 1, dir);
  if (r.error) return r;
  const std::string& leaf = s.parts.back();
  fs::path found = FindEntry(dir, leaf, Want::kAny);
  if (found.empty()) {
    if (!forWrite) {
      r.error = kErrFileNotFound;
      return r;
    }
    found = dir / leaf;
  }
  r.path = found;
  return r;
}

int StationDir::OpenRead(std::string_view dosName, std::ifstream& in) const {
  Resolved r = Resolve(dosName);
  if (r.error) return r.error;
  std::error_code ec;
  if (fs::is_directory(r.path, ec)) return kErrFileNotFound;
  in.close();
  in.clear();
  in.open(r.path, std::ios::in | std::ios::binary);
  return in.is_open() ? 0 : kErrDeviceIo;
}

int StationDir::OpenWrite(std::string_view dosName, std::ofstream& out, bool append) const {
  Resolved r = Resolve(dosName, true);
  if (r.error) return r.error;
  out.close();
  out.clear();
  out.open(r.path, std::ios::out | std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  return out.is_open() ? 0 : kErrDeviceIo;
}

int StationDir::WriteFileAtomic(std::string_view dosName, std::string_view contents) const {
  Resolved r = Resolve(dosName, true);
  if (r.error) return r.error;
  fs::path tmp = r.path;
  tmp += ".tmp~";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return kErrDeviceIo;
  bool ok = WriteAll(fd, contents) == 0 && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), r.path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return kErrDeviceIo;
  }
  // Make the rename itself durable.
  int dirFd = ::open(r.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  return 0;
}

bool StationDir::Exists(std::string_view dosName) const { return Resolve(dosName).error == 0; }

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
  fs::path dir = root_;
  bool hasFolders = folderPart.find_first_not_of("\\/") != std::string::npos;
  if (hasFolders) {
    Split s = SplitDosName(folderPart);
    if (s.error || WalkFolders(root_, s.parts, s.parts.size(), dir)) return names;
  }
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code fec;
    if (fs::is_regular_file(it->path(), fec) && DosWildcardMatch(wild, name))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

int StationDir::MakeFolder(std::string_view dosName) const {
  Resolved r = Resolve(dosName, true);
  if (r.error) return r.error;
  std::error_code ec;
  if (fs::is_directory(r.path, ec)) return 0;
  if (fs::exists(r.path, ec)) return kErrDeviceIo;  // a file stands in the way
  fs::create_directory(r.path, ec);
  return ec ? kErrDeviceIo : 0;
}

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
  return CopyMissing(dataDir, root, message);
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
