// Serial ports through termios (real devices and pseudo-terminals) and the in-memory test
// port. The termios port keeps its own receive buffer, sized like the PC driver's, and
// takes in what the device has only when asked; it never blocks for long.
#include "platform/serial.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/error.h"

namespace zova::platform {

namespace {

constexpr int kMcrDtr = 0x01;
constexpr int kMcrRts = 0x02;
constexpr int kMsrDsr = 0x20;
constexpr int kWriteTimeoutMs = 2000;   // a device that takes no output for this long failed
constexpr double kReopenInterval = 1.0;  // seconds between reopen attempts of a lost device
constexpr const char* kGpsdScheme = "gpsd://";
constexpr const char* kGpsdDefaultPort = "2947";
constexpr const char* kTcpScheme = "tcp:";
constexpr const char* kTcpDefaultPort = "8001";
constexpr size_t kMaxQueuedOut = 16384;  // held for a connection being made
// Asks gpsd for the raw NMEA sentences of its receivers.
constexpr const char* kGpsdWatch = "?WATCH={\"enable\":true,\"nmea\":true}\n";

speed_t SpeedFor(int baud) {
  switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

class TermiosPort : public ComPort {
 public:
  ~TermiosPort() override { CloseFd(); }

  int Open(const std::string& path, int baud, size_t bufferBytes) override {
    Close();
    path_ = path;
    baud_ = baud;
    capacity_ = bufferBytes > 0 ? bufferBytes : 2048;
    net_ = path.rfind(kGpsdScheme, 0) == 0  ? Net::Gpsd
           : path.rfind(kTcpScheme, 0) == 0 ? Net::Tcp
                                            : Net::None;
    if (net_ != Net::None) return OpenNet();
    int err = OpenDevice();
    if (err != 0) return err;
    wanted_ = true;
    lost_ = false;
    // Opening the port raises DTR and RTS, as a PC's OPEN COM does.
    SetModemControl(kMcrDtr | kMcrRts);
    return 0;
  }

  void Close() override {
    CloseFd();
    wanted_ = false;
    lost_ = false;
    overflow_ = false;
    rx_.clear();
    queuedOut_.clear();
  }

  // Open as far as the program is concerned: a lost device still counts, so that the
  // caller keeps asking and the port gets reopened.
  bool IsOpen() const override { return wanted_; }

  int Waiting() override {
    if (fd_ < 0) {
      TryReopen();
      if (fd_ < 0) return static_cast<int>(rx_.size());
    }
    TakeIn();
    if (overflow_) {
      overflow_ = false;
      throw IoError(kErrCommOverflow, "receive buffer overflow on " + path_);
    }
    return static_cast<int>(rx_.size());
  }

  std::string Read(int n) override {
    if (n <= 0) return {};
    if (static_cast<size_t>(n) > rx_.size() && fd_ >= 0) TakeIn();
    size_t count = std::min(static_cast<size_t>(n), rx_.size());
    std::string out(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(count));
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(count));
    return out;
  }

  void Write(std::string_view text) override {
    // gpsd takes no device output through its NMEA stream.
    if (net_ == Net::Gpsd) return;
    if (fd_ < 0) {
      TryReopen();
      // A port that is not there takes nothing; its loss has already been reported.
      if (fd_ < 0) return;
    }
    if (connecting_ && !NetReady()) {
      // Sent as soon as the connection stands; lost with a connection that never does.
      if (fd_ >= 0 && queuedOut_.size() + text.size() <= kMaxQueuedOut) queuedOut_.append(text);
      return;
    }
    if (fd_ >= 0) WriteAll(text);
  }

  void SetModemControl(int mcr) override {
    mcr_ = mcr;
    ApplyModemControl();
  }
  int ModemControl() const override { return mcr_; }

  int ModemStatus() override {
    int bits = 0;
    // A pseudo-terminal or a connection has no modem lines: report DSR high, as a connected
    // device would.
    if (fd_ < 0 || net_ != Net::None || ioctl(fd_, TIOCMGET, &bits) != 0) return kMsrDsr;
    return (bits & TIOCM_DSR) ? kMsrDsr : 0;
  }

  int Fd() const override { return fd_; }
  const std::string& Path() const override { return path_; }
  unsigned Connections() const override { return connections_; }

 private:
  // What the path names instead of a device: a gpsd, or a plain TCP byte stream.
  enum class Net { None, Gpsd, Tcp };

  int OpenDevice() {
    int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? kErrFileNotFound : kErrDeviceIo;
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
      ::close(fd);
      return kErrDeviceIo;
    }
    cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    speed_t speed = SpeedFor(baud_);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
      ::close(fd);
      return kErrDeviceIo;
    }
    fd_ = fd;
    ++connections_;
    return 0;
  }

  void CloseFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connecting_ = false;
  }

  void ApplyModemControl() {
    if (fd_ < 0 || net_ != Net::None) return;
    int set = 0, clear = 0;
    ((mcr_ & kMcrDtr) ? set : clear) |= TIOCM_DTR;
    ((mcr_ & kMcrRts) ? set : clear) |= TIOCM_RTS;
    // Pseudo-terminals refuse these; the value the program reads is kept regardless.
    if (set) (void)ioctl(fd_, TIOCMBIS, &set);
    if (clear) (void)ioctl(fd_, TIOCMBIC, &clear);
  }

  // Writes all of text to the device or connection, waiting for room, but not forever.
  void WriteAll(std::string_view text) {
    const double deadline = MonotonicSeconds() + kWriteTimeoutMs / 1000.0;
    size_t done = 0;
    while (done < text.size()) {
      // A connection is written with send(), so that a peer gone away is an error here and
      // no SIGPIPE.
      ssize_t n = net_ != Net::None ? ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL)
                                    : ::write(fd_, text.data() + done, text.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Lose("write failed");
      // The device's output queue is full: wait for room, but not forever.
      int left = static_cast<int>((deadline - MonotonicSeconds()) * 1000);
      if (left <= 0) throw IoError(kErrDeviceIo, "write timed out on " + path_);
      pollfd p{fd_, POLLOUT, 0};
      int r = ::poll(&p, 1, left);
      if (r < 0 && errno != EINTR) Lose("poll failed");
      if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLOUT))
        Lose("device hung up");
    }
  }

  // A network address ("gpsd://host[:port]", "tcp:host:port", "tcp:[v6]:port"): resolved
  // once here, connected now and after every loss. A peer that is not (yet) there leaves
  // the port lost, to be connected later without a report.
  int OpenNet() {
    const bool gpsd = net_ == Net::Gpsd;
    std::string rest = path_.substr(std::string(gpsd ? kGpsdScheme : kTcpScheme).size());
    if (!gpsd && rest.rfind("//", 0) == 0) rest.erase(0, 2);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string host = rest, port = gpsd ? kGpsdDefaultPort : kTcpDefaultPort;
    size_t colon = rest.rfind(':');
    if (!rest.empty() && rest[0] == '[') {  // [v6 address]:port
      size_t close = rest.find(']');
      if (close == std::string::npos) return kErrFileNotFound;
      host = rest.substr(1, close - 1);
      if (close + 1 < rest.size() && rest[close + 1] == ':') port = rest.substr(close + 2);
    } else if (colon != std::string::npos) {
      host = rest.substr(0, colon);
      port = rest.substr(colon + 1);
    }
    if (host.empty()) host = "127.0.0.1";
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return kErrFileNotFound;
    std::memcpy(&addr_, found->ai_addr, found->ai_addrlen);
    addrLen_ = found->ai_addrlen;
    family_ = found->ai_family;
    freeaddrinfo(found);
    wanted_ = true;
    lost_ = false;
    if (ConnectNet() != 0) {
      lost_ = true;
      lastAttempt_ = MonotonicSeconds();
    }
    return 0;
  }

  // Starts a non-blocking connection; NetReady() finds out when it stands.
  int ConnectNet() {
    int fd = ::socket(family_, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return kErrDeviceIo;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr_), addrLen_) != 0 && errno != EINPROGRESS) {
      ::close(fd);
      return kErrDeviceIo;
    }
    fd_ = fd;
    connecting_ = true;
    lineStart_ = true;
    skipping_ = false;
    return 0;
  }

  // True once the connection stands. Then gpsd is asked for NMEA, and what was written to a
  // TCP port meanwhile goes out.
  bool NetReady() {
    if (!connecting_) return true;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    int soError = 0;
    socklen_t len = sizeof soError;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
      // Not reachable yet: no news for the program, another attempt later.
      CloseFd();
      lost_ = true;
      queuedOut_.clear();
      lastAttempt_ = MonotonicSeconds();
      return false;
    }
    connecting_ = false;
    ++connections_;
    if (net_ == Net::Gpsd) {
      std::string_view watch = kGpsdWatch;
      if (::send(fd_, watch.data(), watch.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(watch.size()))
        Lose("gpsd took no request");
    } else if (!queuedOut_.empty()) {
      std::string out;
      out.swap(queuedOut_);
      WriteAll(out);
    }
    return true;
  }

  // gpsd's own reports are JSON lines ("{...}"); only the NMEA sentences between them are
  // what the receiver said. A full buffer gives up its oldest characters: the stream is
  // no line that overran, and the newest sentences are the ones a fix wants.
  void KeepNmea(const char* data, size_t n) {
    for (size_t k = 0; k < n; ++k) {
      char ch = data[k];
      if (lineStart_ && ch == '{') skipping_ = true;
      if (skipping_) {
        if (ch == '\n') {
          skipping_ = false;
          lineStart_ = true;
        }
        continue;
      }
      lineStart_ = ch == '\n';
      if (rx_.size() >= capacity_) rx_.pop_front();
      rx_.push_back(ch);
    }
  }

  // Bytes beyond the buffer's capacity are lost, and the overflow is reported.
  void Keep(const char* data, size_t n) {
    size_t room = capacity_ > rx_.size() ? capacity_ - rx_.size() : 0;
    size_t keep = std::min(room, n);
    rx_.insert(rx_.end(), data, data + keep);
    if (keep < n) overflow_ = true;
  }

  void TakeInNet() {
    if (!NetReady() || fd_ < 0) return;
    const bool gpsd = net_ == Net::Gpsd;
    char chunk[4096];
    for (;;) {
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) {
        if (gpsd) KeepNmea(chunk, static_cast<size_t>(n));
        else Keep(chunk, static_cast<size_t>(n));
        continue;
      }
      if (n == 0) Lose(gpsd ? "gpsd closed the connection" : "the peer closed the connection");
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      Lose(gpsd ? "gpsd connection failed" : "connection failed");
    }
  }

  // Reads everything the device has into the buffer; bytes beyond its capacity are lost.
  void TakeIn() {
    if (net_ != Net::None) return TakeInNet();
    char chunk[4096];
    for (;;) {
      ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n > 0) {
        Keep(chunk, static_cast<size_t>(n));
        continue;
      }
      // With VMIN and VTIME at 0 a terminal returns 0 when it has nothing, so an empty read
      // is not an end of file; a hang-up shows in poll below.
      if (n == 0) break;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      Lose("read failed");
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
      Lose("device hung up");
  }

  // The device went away: close it, report once, and try again later.
  [[noreturn]] void Lose(const char* why) {
    CloseFd();
    lost_ = true;
    overflow_ = false;
    queuedOut_.clear();
    lastAttempt_ = MonotonicSeconds();
    throw IoError(kErrDeviceIo, std::string(why) + " on " + path_);
  }

  void TryReopen() {
    if (!wanted_ || !lost_) return;
    double now = MonotonicSeconds();
    if (now - lastAttempt_ < kReopenInterval) return;
    lastAttempt_ = now;
    if (net_ != Net::None) {
      if (ConnectNet() == 0) lost_ = false;
      return;
    }
    if (OpenDevice() == 0) {
      lost_ = false;
      ApplyModemControl();
    }
  }

  std::string path_;
  int baud_ = 9600;
  size_t capacity_ = 2048;
  int fd_ = -1;
  bool wanted_ = false;   // opened by the program and not closed
  bool lost_ = false;     // the device vanished; it is being reopened
  bool overflow_ = false;
  double lastAttempt_ = 0;
  unsigned connections_ = 0;
  // A connection in place of a device.
  Net net_ = Net::None;
  bool connecting_ = false;
  bool lineStart_ = true, skipping_ = false;
  std::string queuedOut_;  // written while the connection was being made
  sockaddr_storage addr_{};
  socklen_t addrLen_ = 0;
  int family_ = AF_INET;
  std::deque<char> rx_;
  int mcr_ = 0;
};

}  // namespace

std::unique_ptr<ComPort> MakeTermiosPort() { return std::make_unique<TermiosPort>(); }

int MemoryPort::Open(const std::string& path, int baudRate, size_t bufferBytes) {
  path_ = path;
  baud = baudRate;
  capacity_ = bufferBytes > 0 ? bufferBytes : 2048;
  rx_.clear();
  overflow_ = false;
  open_ = true;
  // Opening raises DTR and RTS, as on a real port.
  mcr_ = kMcrDtr | kMcrRts;
  ++opens_;
  return 0;
}

int MemoryPort::Waiting() {
  if (overflow_) {
    overflow_ = false;
    throw IoError(kErrCommOverflow, "receive buffer overflow on " + path_);
  }
  return static_cast<int>(rx_.size());
}

std::string MemoryPort::Read(int n) {
  if (n <= 0) return {};
  size_t count = std::min(static_cast<size_t>(n), rx_.size());
  std::string out(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(count));
  rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(count));
  return out;
}

void MemoryPort::Write(std::string_view text) { written_.append(text); }

void MemoryPort::Feed(std::string_view bytes) {
  size_t room = capacity_ > rx_.size() ? capacity_ - rx_.size() : 0;
  size_t keep = std::min(room, bytes.size());
  rx_.insert(rx_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
  if (keep < bytes.size()) overflow_ = true;
}

std::string MemoryPort::TakeWritten() {
  std::string out;
  out.swap(written_);
  return out;
}

}  // namespace zova::platform
