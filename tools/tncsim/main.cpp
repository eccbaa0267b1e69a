// tncsim: a TNC-2-type TNC on a pseudo-terminal or a TCP port, talking text or KISS. The
// station opens the terminal as its COM port (or connects to the TCP port); tncsim runs the
// TNC interpreter (or the KISS framing) on what it writes, logs it, plays monitored lines
// from a feed, and shares a simulated radio channel (Unix datagram sockets in one folder)
// with other tncsim instances of either kind, one of which may be a digipeater. Everything
// waits in poll() with a time-out; nothing spins. Its clock (the feed's time stamps, the TNC's
// timers and heard list) is the system clock, or runs on from --clock-start.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "feed.h"
#include "link/tnc2.h"
#include "links.h"
#include "platform/clock.h"

namespace fs = std::filesystem;
namespace tnc2 = zova::link;

namespace {

const char* kUsage =
    "Usage: tncsim --pty LINK|--tcp [HOST:]PORT [--kiss] [--mycall CALL] [--log FILE]\n"
    "              [--feed FILE|-] [--loop] [--channel DIR] [--digi CALL] [--amtor]\n"
    "              [--clock-start TIME]\n"
    "       tncsim --channel DIR --digi CALL [--clock-start TIME]\n"
    "A TAPR TNC-2-type TNC on a pseudo-terminal, so the station runs without a radio.\n"
    "  --pty LINK     create a pseudo-terminal; LINK becomes a symbolic link to it\n"
    "  --tcp PORT     listen on TCP PORT of 127.0.0.1 (or HOST:PORT) instead, as a network\n"
    "                 TNC or a software modem does; port 0 takes a free one. Prints\n"
    "                 \"tncsim: listening on HOST:PORT\". A new connection replaces the last\n"
    "  --kiss         be a KISS TNC: frames in KISS, no command interpreter; the log has\n"
    "                 \"kiss<TAB>TXDELAY 30\" for parameters and \"kiss<TAB>bad frame\";\n"
    "                 a feed line \"kiss:C0 00 ..\" sends those bytes as they stand\n"
    "  --mycall CALL  MYCALL at start (default NOCALL)\n"
    "  --log FILE     append one line per thing the station sent: \"ctl<TAB>^C\",\n"
    "                 \"cmd<TAB>line\", \"conv<TAB>SRC>DEST,PATH:text\" (and \"bcn<TAB>...\"\n"
    "                 for the TNC's own beacons)\n"
    "  --feed FILE    print monitored lines from FILE (\"-\": standard input, as they\n"
    "                 arrive): \"[SECONDS<TAB>]line\", \"#\" starts a comment, {ddhhmm} and\n"
    "                 {hhmmss} become the UTC time of the TNC's clock; played while\n"
    "                 the port is open, and no faster than the station reads them\n"
    "  --loop         play the feed file again and again\n"
    "  --channel DIR  a radio channel shared with the other tncsim using DIR\n"
    "  --digi CALL    also digipeat on the channel as CALL (aliases RELAY and WIDE)\n"
    "  --amtor        start in AMTOR (teleprinter) mode, as a multimode TNC left in it:\n"
    "                 converse text is one transmission, logged \"amtor<TAB>text\"\n"
    "                 when Ctrl-C E ends it; the PACKET command returns to packet\n"
    "  --clock-start TIME\n"
    "                 run the TNC's clock from TIME on instead of the system time,\n"
    "                 e.g. 2026-12-23T14:00:00Z (UTC; or an offset such as +02:00)\n"
    "  --help         this text\n";

// Lines read from standard input and not yet played, beyond which it is read no further.
constexpr size_t kMostQueued = 4096;

volatile sig_atomic_t gStop = 0;
int gSignalPipe[2] = {-1, -1};

void OnSignal(int) {
  gStop = 1;
  char c = 1;
  (void)!write(gSignalPipe[1], &c, 1);
}

struct Options {
  std::string pty, tcp, feed, log, channel, digi, mycall = "NOCALL", clockStart;
  bool loop = false, amtor = false, kiss = false;
};

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetNonBlocking(int fd) {
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// The simulated radio channel: one datagram socket per instance in a shared folder.
class Channel {
 public:
  bool Open(const std::string& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    dir_ = dir;
    path_ = (fs::path(dir) / ("tncsim-" + std::to_string(getpid()) + ".sock")).string();
    sockaddr_un addr{};
    if (path_.size() >= sizeof addr.sun_path) {
      error = "channel folder name too long: " + dir;
      return false;
    }
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path_.c_str());
    unlink(path_.c_str());
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      error = "cannot open the channel in " + dir + ": " + strerror(errno);
      path_.clear();
      return false;
    }
    return true;
  }
  ~Channel() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  // Sends to every other instance; a socket nobody listens on any more is removed.
  void Send(const tnc2::Frame& f) {
    std::string data = tnc2::EncodeFrame(f);
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(dir_, ec)) {
      std::string name = entry.path().filename().string();
      std::string path = entry.path().string();
      if (path == path_ || !name.starts_with("tncsim-") || !name.ends_with(".sock")) continue;
      sockaddr_un addr{};
      if (path.size() >= sizeof addr.sun_path) continue;
      addr.sun_family = AF_UNIX;
      std::strcpy(addr.sun_path, path.c_str());
      if (sendto(fd_, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
                 sizeof addr) < 0 &&
          errno == ECONNREFUSED)
        unlink(path.c_str());
    }
  }
  std::optional<tnc2::Frame> Receive() {
    char buf[4096];
    ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) return std::nullopt;
    return tnc2::DecodeFrame(std::string_view(buf, static_cast<size_t>(n)));
  }

 private:
  int fd_ = -1;
  std::string dir_, path_;
};

// The monitored lines to play: from a file (all read at start) or from standard input.
class Feed {
 public:
  bool OpenFile(const std::string& file, bool loop, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = "cannot read feed " + file;
      return false;
    }
    std::string line;
    while (std::getline(in, line))
      if (auto f = tncsim::ParseFeedLine(line)) file_.push_back(*f);
    loop_ = loop && !file_.empty();
    Refill(0);
    return true;
  }
  void OpenStdin() {
    stdin_ = true;
    SetNonBlocking(0);
  }
  bool ReadsStdin() const { return stdin_ && !stdinDone_; }
  void ReadStdin(double now) {
    char buf[4096];
    ssize_t n = read(0, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) stdinDone_ = true;
    if (n <= 0) return;
    partial_.append(buf, static_cast<size_t>(n));
    size_t nl;
    while ((nl = partial_.find('\n')) != std::string::npos) {
      if (auto f = tncsim::ParseFeedLine(std::string_view(partial_).substr(0, nl)))
        queue_.push_back({f->delay, f->text, now});
      partial_.erase(0, nl + 1);
    }
  }
  // The port was opened: delays count from now.
  void PortOpened(double now) { lastPlay_ = std::max(lastPlay_, now); }
  // When the next line is due, or nothing.
  std::optional<double> Due() const {
    if (queue_.empty()) return std::nullopt;
    auto& q = queue_.front();
    return std::max(q.arrival, lastPlay_) + q.delay;
  }
  size_t Queued() const { return queue_.size(); }
  std::string Take(double now) {
    std::string text = queue_.front().text;
    queue_.pop_front();
    lastPlay_ = now;
    if (queue_.empty() && loop_) Refill(now);
    return text;
  }

 private:
  struct Item {
    double delay;
    std::string text;
    double arrival;
  };
  void Refill(double now) {
    double total = 0;
    for (auto& f : file_) total += f.delay;
    bool again = lastPlay_ > 0;
    for (auto& f : file_) queue_.push_back({f.delay, f.text, now});
    // A looped feed without delays still leaves a second between its rounds.
    if (again && total <= 0) queue_.front().delay = 1;
  }
  std::vector<tncsim::FeedLine> file_;
  std::deque<Item> queue_;
  std::string partial_;
  bool loop_ = false, stdin_ = false, stdinDone_ = false;
  double lastPlay_ = 0;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (a == "--loop") {
      o.loop = true;
    } else if (a == "--amtor") {
      o.amtor = true;
    } else if (a == "--kiss") {
      o.kiss = true;
    } else if (!((a == "--pty" && value(o.pty)) || (a == "--tcp" && value(o.tcp)) || (a == "--feed" && value(o.feed)) ||
                 (a == "--log" && value(o.log)) || (a == "--channel" && value(o.channel)) ||
                 (a == "--digi" && value(o.digi)) || (a == "--mycall" && value(o.mycall)) ||
                 (a == "--clock-start" && value(o.clockStart)))) {
      std::cerr << "tncsim: bad argument " << a << "\n";
      return false;
    }
  }
  std::string problem;
  const bool station = !o.pty.empty() || !o.tcp.empty();
  if (!station && (o.channel.empty() || o.digi.empty())) problem = "--pty LINK or --tcp PORT is needed (or --channel and --digi)";
  else if (!o.pty.empty() && !o.tcp.empty()) problem = "--pty and --tcp exclude each other";
  else if (o.kiss && o.amtor) problem = "--amtor needs a text TNC, not --kiss";
  else if (o.kiss && !station) problem = "--kiss needs --pty or --tcp";
  else if (!o.digi.empty() && o.channel.empty()) problem = "--digi needs --channel";
  else if (!o.digi.empty() && tnc2::NormalCall(o.digi).empty()) problem = "bad --digi callsign " + o.digi;
  else if (tnc2::NormalCall(o.mycall).empty()) problem = "bad --mycall callsign " + o.mycall;
  else if (!station && (!o.feed.empty() || !o.log.empty())) problem = "--feed and --log need --pty or --tcp";
  else if (o.loop && (o.feed.empty() || o.feed == "-")) problem = "--loop needs a --feed file";
  if (!problem.empty()) {
    std::cerr << "tncsim: " << problem << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, opt)) {
    std::cerr << kUsage;
    return 2;
  }
  zova::platform::RealClock clock;
  if (!opt.clockStart.empty()) {
    std::string why;
    auto start = zova::platform::ParseClockStart(opt.clockStart, &why);
    if (!start) {
      std::cerr << "tncsim: --clock-start " << why << "\n";
      return 2;
    }
    clock = zova::platform::RealClock(*start);
  }
  // The TNC's time of day and date: whole seconds since 1970 UTC.
  auto tncTime = [&clock] { return static_cast<std::time_t>(std::floor(clock.UtcSeconds())); };
  if (pipe(gSignalPipe) != 0) return 1;
  SetNonBlocking(gSignalPipe[0]);
  SetNonBlocking(gSignalPipe[1]);
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  int logFd = -1;
  if (!opt.log.empty()) {
    logFd = open(opt.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logFd < 0) {
      std::cerr << "tncsim: cannot open log " << opt.log << ": " << strerror(errno) << "\n";
      return 1;
    }
  }
  Feed feed;
  if (opt.feed == "-") feed.OpenStdin();
  else if (!opt.feed.empty() && !feed.OpenFile(opt.feed, opt.loop, error)) {
    std::cerr << "tncsim: " << error << "\n";
    return 1;
  }
  // The channel before the port: once the link exists, everything is ready.
  std::unique_ptr<Channel> channel;
  if (!opt.channel.empty()) {
    channel = std::make_unique<Channel>();
    if (!channel->Open(opt.channel, error)) {
      std::cerr << "tncsim: " << error << "\n";
      return 1;
    }
  }
  std::unique_ptr<tnc2::Digipeater> digi;
  if (!opt.digi.empty()) digi = std::make_unique<tnc2::Digipeater>(opt.digi, std::vector<std::string>{"RELAY", "WIDE"});
  std::unique_ptr<tncsim::Link> term;
  std::unique_ptr<tncsim::Engine> tnc;
  if (!opt.pty.empty() || !opt.tcp.empty()) {
    std::string where;
    term = opt.tcp.empty() ? tncsim::OpenPty(opt.pty, error) : tncsim::OpenTcp(opt.tcp, where, error);
    if (!term) {
      std::cerr << "tncsim: " << error << "\n";
      return 1;
    }
    if (!where.empty()) std::cout << "tncsim: listening on " << where << std::endl;
    tnc = opt.kiss ? tncsim::MakeKissEngine() : tncsim::MakeTextEngine(opt.mycall, opt.amtor);
  }

  auto handle = [&](tnc2::Output&& out) {
    if (term) term->Send(out.toStation);
    for (auto& e : out.events) {
      if (logFd < 0) continue;
      std::string line = tnc2::LogLine(e) + "\n";
      (void)!write(logFd, line.data(), line.size());
    }
    if (channel)
      for (auto& f : out.transmit) channel->Send(f);
  };

  bool present = false;
  while (!gStop) {
    double now = Now();
    if (term) {
      bool p = term->StationPresent();
      if (p && !present) feed.PortOpened(now);
      if (!p) term->Drop();
      present = p;
    }
    // Feed lines that are due, while a station listens and has read most of what it was
    // given: a feed faster than the station goes out as fast as the station takes it.
    while (present && feed.Due() && *feed.Due() <= now && !term->FeedHeld())
      handle(tnc->Print(tncsim::ExpandPlaceholders(feed.Take(now), tncTime())));
    const bool feedHeld = present && term->FeedHeld();
    if (tnc) {
      auto due = tnc->NextTimer();
      if (due && *due <= tncTime()) handle(tnc->Tick(tncTime()));
    }

    std::vector<pollfd> fds;
    fds.push_back({gSignalPipe[0], POLLIN, 0});
    int ptyAt = -1, chanAt = -1, inAt = -1;
    if (term && present) {
      ptyAt = static_cast<int>(fds.size());
      fds.push_back({term->fd(), static_cast<short>(POLLIN | (term->HasPending() ? POLLOUT : 0)), 0});
    }
    if (term && term->WakeFd() >= 0) fds.push_back({term->WakeFd(), POLLIN, 0});
    if (channel) {
      chanAt = static_cast<int>(fds.size());
      fds.push_back({channel->fd(), POLLIN, 0});
    }
    // Standard input is read while the lines read from it are few: a writer faster than the
    // station is held back too.
    if (feed.ReadsStdin() && feed.Queued() < kMostQueued) {
      inAt = static_cast<int>(fds.size());
      fds.push_back({0, POLLIN, 0});
    }
    double wait = std::numeric_limits<double>::infinity();
    if (term && !present && term->WakeFd() < 0) wait = 0.1;  // no event tells that a station opened the pty
    // A held feed waits for the station to read (the pseudo-terminal turning writable).
    if (present && feed.Due() && !feedHeld) wait = std::min(wait, *feed.Due() - now);
    if (tnc && tnc->NextTimer()) wait = std::min(wait, static_cast<double>(*tnc->NextTimer() - tncTime()) + 0.05);
    int timeout = std::isinf(wait) ? -1 : static_cast<int>(std::clamp(wait, 0.0, 3600.0) * 1000 + 1);
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (gStop) break;

    if (ptyAt >= 0 && (fds[ptyAt].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[4096];
      ssize_t n = term->Read(buf, sizeof buf);
      if (n > 0) handle(tnc->Input(std::string_view(buf, static_cast<size_t>(n)), tncTime()));
      else if (n < 0) {
        term->Drop();
        present = false;
      }
    }
    if (ptyAt >= 0 && (fds[ptyAt].revents & POLLOUT)) term->Flush();
    if (chanAt >= 0 && (fds[chanAt].revents & POLLIN)) {
      while (auto f = channel->Receive()) {
        if (tnc) handle(tnc->Heard(*f, tncTime()));
        if (digi)
          if (auto r = digi->Repeat(*f, tncTime())) channel->Send(*r);
      }
    }
    if (inAt >= 0 && (fds[inAt].revents & (POLLIN | POLLHUP | POLLERR))) feed.ReadStdin(Now());
  }
  if (logFd >= 0) close(logFd);
  return 0;
}
