// The station's side of tncsim: a pseudo-terminal the station opens as its serial port, or
// a TCP port it connects to (a network TNC, or a software modem's KISS port). Either way
// bytes are queued for the station only while one is there.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>

namespace tncsim {

class Link {
 public:
  virtual ~Link() = default;
  // Whether a station is there (for TCP: connected; a new connection is taken here and
  // replaces the one before, so a station that reconnects after a network fault gets in).
  virtual bool StationPresent() = 0;
  // Polled for the station's bytes while it is present.
  virtual int fd() const = 0;
  // Polled always when not -1: readable when a station arrives.
  virtual int WakeFd() const { return -1; }
  // The station's bytes: > 0 read, 0 nothing now, -1 the station has gone.
  virtual ssize_t Read(char* buf, size_t size) = 0;
  // Queues bytes for the station; dropped while nobody listens, as on a serial line. The
  // queue is not bounded here: the feed is held back while the station has much unread
  // (FeedHeld), so only a station that reads nothing at all while others keep talking fills
  // it; beyond kMaxPending bytes are then dropped, and said so on standard error.
  void Send(const std::string& bytes);
  void Flush();
  void Drop() { pending_.clear(); }
  bool HasPending() const { return !pending_.empty(); }
  // Enough is queued for the station: the next feed line waits until it has read more, as
  // a TNC's serial port paces what it prints.
  bool FeedHeld() const { return pending_.size() >= kFeedHold; }
  static constexpr size_t kFeedHold = 64 * 1024;
  static constexpr size_t kMaxPending = 16 * 1024 * 1024;

 protected:
  // Writes what it can without blocking: bytes written, or -1 when the station has gone.
  virtual ssize_t Put(const char* data, size_t size) = 0;

 private:
  std::string pending_;
  bool dropping_ = false;  // bytes are being dropped (said once until the queue drains)
};

// Makes a pseudo-terminal with LINK a symbolic link to it; null and the reason on failure.
std::unique_ptr<Link> OpenPty(const std::string& link, std::string& error);
// Listens on "PORT" or "HOST:PORT" (127.0.0.1 when no host is given; port 0 picks a free
// one); null and the reason on failure. The address it listens on is put in where.
std::unique_ptr<Link> OpenTcp(const std::string& address, std::string& where, std::string& error);

}  // namespace tncsim
