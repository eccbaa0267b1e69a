// The AX.25 UI frame codec.
#include "link/ax25.h"

#include <algorithm>

namespace zova::link {

namespace {

constexpr unsigned char kEndBit = 0x01;
constexpr unsigned char kTopBit = 0x80;   // command/response on the first two, repeated on digis
constexpr unsigned char kReserved = 0x60; // the two reserved SSID bits, sent as ones
constexpr unsigned char kPollBit = 0x10;

// "CALL" or "CALL-N" into the 7 address bytes.
void AppendAddress(std::string& out, std::string_view call, bool top, bool last) {
  std::string_view base = call.substr(0, call.find('-'));
  int ssid = 0;
  if (auto dash = call.find('-'); dash != std::string_view::npos)
    for (char c : call.substr(dash + 1))
      if (c >= '0' && c <= '9') ssid = ssid * 10 + (c - '0');
  for (size_t i = 0; i < 6; ++i) {
    char c = i < base.size() ? base[i] : ' ';
    out += static_cast<char>(static_cast<unsigned char>(c) << 1);
  }
  unsigned char b = static_cast<unsigned char>(kReserved | ((ssid & 0x0F) << 1));
  if (top) b |= kTopBit;
  if (last) b |= kEndBit;
  out += static_cast<char>(b);
}

// One address field into "CALL" or "CALL-N"; false when it is no callsign: characters
// other than upper-case letters and digits, a blank inside, or no character at all.
bool ReadAddress(const unsigned char* a, std::string& call) {
  char text[9];
  size_t len = 0;
  for (size_t i = 0; i < 6; ++i) {
    if (a[i] & 0x01) return false;  // the end bit belongs in the SSID byte only
    char c = static_cast<char>(a[i] >> 1);
    if (c == ' ') continue;
    if (len != i) return false;  // a character after a blank
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    text[len++] = c;
  }
  if (len == 0) return false;
  int ssid = (a[6] >> 1) & 0x0F;
  if (ssid) {
    text[len++] = '-';
    if (ssid >= 10) text[len++] = '1';
    text[len++] = static_cast<char>('0' + ssid % 10);
  }
  call.assign(text, len);
  return true;
}

}  // namespace

std::string EncodeUi(const Frame& f) {
  std::string out;
  size_t digis = std::min(f.path.size(), kAx25MaxDigis);
  out.reserve(7 * (2 + digis) + 2 + f.info.size());
  AppendAddress(out, f.dest, true, false);
  AppendAddress(out, f.source, false, digis == 0);
  for (size_t i = 0; i < digis; ++i) AppendAddress(out, f.path[i].call, f.path[i].repeated, i + 1 == digis);
  out += static_cast<char>(kAx25Ui);
  out += static_cast<char>(kAx25NoLayer3);
  out += f.info;
  return out;
}

Ax25Kind DecodeUi(std::string_view bytes, Frame& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // The addresses: destination, source and the digipeaters, the last with its end bit.
  size_t count = 0;
  for (;;) {
    if (7 * (count + 1) > n) return Ax25Kind::Bad;  // ran out before the end bit
    ++count;
    if (p[7 * count - 1] & kEndBit) break;
    if (count == 2 + kAx25MaxDigis) return Ax25Kind::Bad;
  }
  if (count < 2) return Ax25Kind::Bad;
  size_t at = 7 * count;
  if (at >= n) return Ax25Kind::Bad;  // no control byte
  unsigned char control = p[at++];
  bool ui = (control & ~kPollBit) == kAx25Ui;
  if (ui && at >= n) return Ax25Kind::Bad;  // a UI frame always has its PID
  if (n - at > kAx25MaxInfo + 1) return Ax25Kind::Bad;

  if (!ReadAddress(p, out.dest) || !ReadAddress(p + 7, out.source)) return Ax25Kind::Bad;
  out.path.resize(count - 2);
  for (size_t i = 2; i < count; ++i) {
    Hop& h = out.path[i - 2];
    if (!ReadAddress(p + 7 * i, h.call)) return Ax25Kind::Bad;
    h.repeated = (p[7 * i + 6] & kTopBit) != 0;
  }
  if (!ui || p[at] != kAx25NoLayer3) return Ax25Kind::Other;
  ++at;
  out.info.assign(bytes.substr(at));
  return Ax25Kind::Ui;
}

}  // namespace zova::link
