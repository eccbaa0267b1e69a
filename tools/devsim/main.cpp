// devsim: a serial device on a pseudo-terminal for the station's second port: a weather
// station, a DF unit, a GPS. It plays a feed file of lines (or raw bytes) at a pace,
// optionally again and again; what the station writes to it is read and dropped. The feed
// starts when the station first opens the port and holds while nobody has it open. Every
// wait is a poll() with a time-out.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "devfeed.h"

namespace {

const char* kUsage =
    "Usage: devsim --pty LINK --feed FILE|- [--period SECONDS] [--loop] [--eol crlf|cr|lf|none]\n"
    "              [--raw [--chunk BYTES]]\n"
    "A serial device on a pseudo-terminal: plays a feed to the program that opens it.\n"
    "  --pty LINK       create a pseudo-terminal; LINK becomes a symbolic link to it\n"
    "  --feed FILE      the lines to play (\"-\": standard input, as they arrive);\n"
    "                   \"[SECONDS<TAB>]line\", \"#\" in column 1 starts a comment\n"
    "  --period SECONDS the pause before each line or chunk without its own (default 1)\n"
    "  --loop           play the feed file again and again\n"
    "  --eol END        the line end sent after each line (default crlf)\n"
    "  --raw            send the feed's bytes as they stand, in chunks, no comments\n"
    "  --chunk BYTES    bytes per chunk with --raw (default 1)\n"
    "The feed starts when a program first opens the port and holds while none has it open.\n";

int gSignalPipe[2] = {-1, -1};

void OnSignal(int) {
  char c = 1;
  (void)!write(gSignalPipe[1], &c, 1);
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Millis(double seconds) { return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000)); }

void NonBlocking(int fd) {
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// The pseudo-terminal, its raw line settings and the symbolic link to its device.
class Port {
 public:
  ~Port() {
    if (!link_.empty()) {
      char target[256];
      ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
      if (n > 0 && std::string(target, static_cast<size_t>(n)) == device_) unlink(link_.c_str());
    }
    if (fd_ >= 0) close(fd_);
  }
  std::string Open(const std::string& link) {
    fd_ = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128];
    if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0 || ptsname_r(fd_, name, sizeof name) != 0)
      return std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    device_ = name;
    NonBlocking(fd_);
    // Raw from the start, so that no byte of the feed is translated or echoed; opening and
    // closing the device once also leaves the master hung up until a program opens it.
    int dev = open(name, O_RDWR | O_NOCTTY);
    if (dev >= 0) {
      termios tio{};
      if (tcgetattr(dev, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(dev, TCSANOW, &tio);
      }
      close(dev);
    }
    struct stat st{};
    if (lstat(link.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) return link + " exists and is not a symbolic link";
      unlink(link.c_str());
    }
    if (symlink(name, link.c_str()) != 0) return "cannot create " + link + ": " + std::strerror(errno);
    link_ = link;
    return "";
  }
  int fd() const { return fd_; }
  // Whether a program has the device open: the master is hung up while none has.
  bool InUse() const {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
  }

 private:
  int fd_ = -1;
  std::string device_, link_;
};

struct Options {
  std::string pty, feed;
  double period = 1;
  bool loop = false, raw = false;
  size_t chunk = 1;
  devsim::Eol eol = devsim::Eol::CrLf;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help") {
      std::cout << kUsage;
      exit(0);
    } else if (a == "--loop") {
      o.loop = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (a == "--pty" || a == "--feed" || a == "--period" || a == "--eol" || a == "--chunk") {
      const char* v = value();
      if (!v) {
        std::cerr << "devsim: " << a << " needs a value\n";
        return false;
      }
      char* end = nullptr;
      if (a == "--pty") {
        o.pty = v;
      } else if (a == "--feed") {
        o.feed = v;
      } else if (a == "--period") {
        o.period = std::strtod(v, &end);
        if (end == v || *end || !(o.period >= 0)) {
          std::cerr << "devsim: --period needs a number of seconds\n";
          return false;
        }
      } else if (a == "--chunk") {
        long n = std::strtol(v, &end, 10);
        if (end == v || *end || n < 1) {
          std::cerr << "devsim: --chunk needs a number of bytes\n";
          return false;
        }
        o.chunk = static_cast<size_t>(n);
      } else if (auto e = devsim::ParseEol(v)) {
        o.eol = *e;
      } else {
        std::cerr << "devsim: --eol is one of crlf, cr, lf, none\n";
        return false;
      }
    } else {
      std::cerr << "devsim: unknown option " << a << "\n";
      return false;
    }
  }
  if (o.pty.empty() || o.feed.empty()) {
    std::cerr << "devsim: --pty and --feed are needed\n";
    return false;
  }
  if (o.loop && o.feed == "-") {
    std::cerr << "devsim: --loop needs a feed file\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::cerr << kUsage;
    return 2;
  }
  const bool fromStdin = o.feed == "-";
  std::vector<devsim::Item> items;  // a feed file, played from `next`
  if (!fromStdin) {
    std::ifstream in(o.feed, std::ios::binary);
    if (!in) {
      std::cerr << "devsim: cannot read " << o.feed << "\n";
      return 1;
    }
    std::ostringstream s;
    s << in.rdbuf();
    items = o.raw ? devsim::RawChunks(s.str(), o.chunk) : devsim::ParseFeed(s.str(), o.eol);
    if (items.empty()) {
      std::cerr << "devsim: " << o.feed << " has nothing to play\n";
      return 1;
    }
  }
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Port port;
  if (std::string err = port.Open(o.pty); !err.empty()) {
    std::cerr << "devsim: " << err << "\n";
    return 1;
  }
  if (fromStdin) NonBlocking(0);

  constexpr size_t kMaxPending = 1 << 20;  // what the station has not read yet
  constexpr double kNobodyPoll = 0.05;     // how often a port nobody has open is looked at
  size_t next = 0;
  std::deque<devsim::Item> arrived;  // from standard input
  std::string partial, pending;
  bool stdinOpen = fromStdin, started = false;
  double last = 0;  // when the previous item was sent (or the port was first opened)

  for (;;) {
    double now = Now();
    bool inUse = port.InUse();
    if (inUse && !started) {
      started = true;
      last = now;
    }
    const devsim::Item* item = nullptr;
    if (fromStdin) {
      if (!arrived.empty()) item = &arrived.front();
    } else if (next < items.size()) {
      item = &items[next];
    }
    double due = item ? last + devsim::DelayOf(*item, o.period) : 0;
    if (inUse && item && now >= due && pending.size() < kMaxPending) {
      pending += item->bytes;
      last = now;
      if (fromStdin) {
        arrived.pop_front();
      } else if (++next == items.size() && o.loop) {
        next = 0;
      }
      continue;  // the next item may be due at once
    }
    if (inUse && !pending.empty()) {
      ssize_t n = write(port.fd(), pending.data(), pending.size());
      if (n > 0) pending.erase(0, static_cast<size_t>(n));
    }

    pollfd fds[3];
    nfds_t nfds = 0;
    fds[nfds++] = {gSignalPipe[0], POLLIN, 0};
    int timeout = -1;
    if (!inUse) {
      timeout = Millis(kNobodyPoll);
    } else {
      fds[nfds++] = {port.fd(), static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
      if (item && pending.size() < kMaxPending) timeout = Millis(due - now);
    }
    int stdinSlot = -1;
    if (stdinOpen) {
      stdinSlot = static_cast<int>(nfds);
      fds[nfds++] = {0, POLLIN, 0};
    }
    if (poll(fds, nfds, timeout) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) break;  // a signal: end
    char buf[4096];
    if (inUse && (fds[1].revents & POLLIN)) {
      while (read(port.fd(), buf, sizeof buf) > 0) {
      }  // what the station sends the device is not used
    }
    if (stdinSlot >= 0 && fds[stdinSlot].revents) {
      ssize_t n = read(0, buf, sizeof buf);
      if (n > 0) {
        std::string_view got(buf, static_cast<size_t>(n));
        if (o.raw) {
          for (auto& it : devsim::RawChunks(got, o.chunk)) arrived.push_back(std::move(it));
        } else {
          partial.append(got);
          for (size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1))
            if (auto it = devsim::ParseFeedLine(std::string_view(partial).substr(0, nl), o.eol))
              arrived.push_back(std::move(*it));
        }
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        stdinOpen = false;
        if (!o.raw && !partial.empty())
          if (auto it = devsim::ParseFeedLine(partial, o.eol)) arrived.push_back(std::move(*it));
        partial.clear();
      }
    }
  }
  return 0;
}
