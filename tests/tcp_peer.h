// A TCP server on 127.0.0.1 for the tests of the network ports: it takes the port's
// connection, sends to it and collects what arrives, without waiting unless asked to.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace zova::test {

class TcpPeer {
 public:
  // Listens on the given port, or on a free one.
  explicit TcpPeer(int port = 0) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, 4);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~TcpPeer() {
    Drop();
    if (listen_ >= 0) close(listen_);
  }
  TcpPeer(const TcpPeer&) = delete;
  TcpPeer& operator=(const TcpPeer&) = delete;
  int port() const { return port_; }
  // Takes a connection, waiting at most ms milliseconds for one.
  bool Accept(int ms = 0) {
    pollfd p{listen_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    client_ = accept(listen_, nullptr, nullptr);
    return client_ >= 0;
  }
  void Send(const std::string& s) { (void)!send(client_, s.data(), s.size(), MSG_NOSIGNAL); }
  // What arrived on the connection so far.
  std::string Received() {
    char buf[512];
    pollfd p{client_, POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      ssize_t n = recv(client_, buf, sizeof buf, 0);
      if (n <= 0) break;
      got_.append(buf, static_cast<size_t>(n));
    }
    return got_;
  }
  // Closes the connection, as a peer that goes away.
  void Drop() {
    if (client_ >= 0) close(client_);
    client_ = -1;
    got_.clear();
  }

 private:
  int listen_ = -1, client_ = -1, port_ = 0;
  std::string got_;
};

}  // namespace zova::test
