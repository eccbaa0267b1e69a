// The pseudo-terminal and the TCP port the station talks to tncsim through.
#include "links.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

namespace tncsim {

namespace {

// Carries bytes between tncsim and one station over a pseudo-terminal or a TCP connection, both
// behind Link. Send asks StationPresent whether to queue, appends to the shared pending_ and calls
// Flush, which hands the queue to the transport's Put. The descriptors are non-blocking, so a full
// transport reports 0 and the rest stays in pending_ until a later Flush. Reads follow the same
// convention: 0 means try again later, -1 means the station is gone.
void SetNonBlocking(int fd) {
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

class Pty : public Link {
 public:
  bool Open(const std::string& link, std::string& error) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128];
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
      error = std::string("cannot create a pseudo-terminal: ") + strerror(errno);
      return false;
    }
    slave_ = name;
    SetNonBlocking(master_);
    // Raw mode from the start, so that nothing is echoed back before the station sets its
    // own modes; opening and closing the slave also puts the master in the hang-up state
    // that tells "no station" from then on.
    int s = open(name, O_RDWR | O_NOCTTY);
    if (s >= 0) {
      termios tio{};
      if (tcgetattr(s, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(s, TCSANOW, &tio);
      }
      close(s);
    }
    struct stat st{};
    // lstat looks at the link itself, so a leftover link is replaced even if its target no longer
    // exists, while a real file or device at that path is refused.
    if (lstat(link.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) {
        error = link + " exists and is not a symbolic link";
        return false;
      }
      unlink(link.c_str());
    }
    if (symlink(name, link.c_str()) != 0) {
      error = "cannot create " + link + ": " + strerror(errno);
      return false;
    }
    // Set only once the link exists, so that after a failed Open the destructor leaves the path
    // alone.
    link_ = link;
    return true;
  }
  ~Pty() override {
    if (!link_.empty()) {
      char target[256];
      ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
      // Another instance may have pointed the same link at its own terminal; the link is removed
      // only while it still names this slave.
      if (n > 0 && std::string(target, static_cast<size_t>(n)) == slave_) unlink(link_.c_str());
    }
    if (master_ >= 0) close(master_);
  }
  int fd() const override { return master_; }
  // The master hangs up while nobody has the terminal open.
  bool StationPresent() override {
    pollfd p{master_, POLLIN, 0};
    // poll reports POLLHUP without being asked for it, and the zero time-out makes this a check
    // that does not wait.
    return poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
  }
  ssize_t Read(char* buf, size_t size) override {
    ssize_t n = read(master_, buf, size);
    if (n >= 0) return n;
    return errno == EAGAIN || errno == EINTR ? 0 : -1;
  }

 protected:
  ssize_t Put(const char* data, size_t size) override {
    ssize_t n = write(master_, data, size);
    return n < 0 && (errno == EAGAIN || errno == EINTR) ? 0 : n;
  }

 private:
  int master_ = -1;
  std::string slave_, link_;
};

class Tcp : public Link {
 public:
  bool Listen(const std::string& address, std::string& where, std::string& error) {
    std::string host = "127.0.0.1", port = address;
    // The last colon separates the port, so "[::1]:8001" gives host "[::1]" and port "8001"; the
    // brackets then come off because getaddrinfo does not accept them. A bare "8001" keeps
    // 127.0.0.1.
    if (auto colon = address.rfind(':'); colon != std::string::npos) {
      host = address.substr(0, colon);
      port = address.substr(colon + 1);
      if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    if (port.empty() || getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
      error = "bad TCP address " + address;
      return false;
    }
    listen_ = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int one = 1;
    // Lets a restarted tncsim bind the port while connections of the previous run are still in
    // TIME_WAIT.
    if (listen_ >= 0) setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    bool ok = listen_ >= 0 && bind(listen_, found->ai_addr, found->ai_addrlen) == 0 && listen(listen_, 4) == 0;
    freeaddrinfo(found);
    if (!ok) {
      error = "cannot listen on " + address + ": " + strerror(errno);
      return false;
    }
    // Asks the kernel for the address actually bound, since with port 0 the number is known only
    // after bind.
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    char name[INET6_ADDRSTRLEN] = "";
    int bound = 0;
    if (a.ss_family == AF_INET6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&a);
      inet_ntop(AF_INET6, &in6->sin6_addr, name, sizeof name);
      bound = ntohs(in6->sin6_port);
      where = std::string("[") + name + "]:" + std::to_string(bound);
    } else {
      auto* in4 = reinterpret_cast<sockaddr_in*>(&a);
      inet_ntop(AF_INET, &in4->sin_addr, name, sizeof name);
      bound = ntohs(in4->sin_port);
      where = std::string(name) + ":" + std::to_string(bound);
    }
    return true;
  }
  ~Tcp() override {
    CloseClient();
    if (listen_ >= 0) close(listen_);
  }
  int fd() const override { return client_; }
  int WakeFd() const override { return listen_; }
  bool StationPresent() override {
    // Takes every waiting connection, so the newest one wins. The queue is emptied at each change,
    // or the new station would receive bytes meant for the one before, perhaps starting mid-frame.
    for (;;) {
      int c = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) break;
      CloseClient();
      Drop();
      int one = 1;
      // Sends small writes at once instead of holding them back to be merged.
      setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      client_ = c;
    }
    return client_ >= 0;
  }
  ssize_t Read(char* buf, size_t size) override {
    if (client_ < 0) return -1;
    ssize_t n = recv(client_, buf, size, 0);
    if (n > 0) return n;
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    // recv returning 0 is an orderly close and ends up here too; client_ becomes -1, so later
    // calls report no station until StationPresent accepts another.
    CloseClient();  // closed by the station, or broken
    return -1;
  }

 protected:
  ssize_t Put(const char* data, size_t size) override {
    if (client_ < 0) return -1;
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE.
    ssize_t n = send(client_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EINTR) return 0;
    CloseClient();
    return -1;
  }

 private:
  void CloseClient() {
    if (client_ >= 0) close(client_);
    client_ = -1;
  }
  int listen_ = -1, client_ = -1;
};

}  // namespace

// A message is queued whole or dropped whole. With 16777000 bytes pending, 300 more exceed the
// limit of 16777216 and are dropped, but 200 still fit.
void Link::Send(const std::string& bytes) {
  if (bytes.empty() || !StationPresent()) return;
  if (pending_.size() + bytes.size() > kMaxPending) {
    if (!dropping_)
      std::cerr << "tncsim: the station reads nothing; output beyond " << kMaxPending / (1024 * 1024)
                << " MB unread is dropped\n";
    dropping_ = true;
    return;
  }
  pending_ += bytes;
  Flush();
}

// Sent bytes are counted in done and erased once at the end: if Put takes 60 of 100 and then
// returns 0, the last 40 stay queued in order.
void Link::Flush() {
  size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = Put(pending_.data() + done, pending_.size() - done);
    if (n < 0) {
      // The station has gone, so the unsent rest is discarded as well.
      done = pending_.size();
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  pending_.erase(0, done);
  if (pending_.empty()) dropping_ = false;
}

// On failure the half-opened Pty is destroyed on return, which closes its master.
std::unique_ptr<Link> OpenPty(const std::string& link, std::string& error) {
  auto pty = std::make_unique<Pty>();
  if (!pty->Open(link, error)) return nullptr;
  return pty;
}

std::unique_ptr<Link> OpenTcp(const std::string& address, std::string& where, std::string& error) {
  auto tcp = std::make_unique<Tcp>();
  if (!tcp->Listen(address, where, error)) return nullptr;
  return tcp;
}

}  // namespace tncsim
