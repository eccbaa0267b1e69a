// The split of a monitored line into its header fields.
#include "decode/packet.h"

#include <algorithm>
#include <utility>

#include "core/basic.h"
#include "core/tables.h"

namespace zova::decode {

namespace {

// MID$ on a view of the line: 1-based; a negative length runs to the end; parts outside the
// text give less or nothing.
std::string_view MidView(std::string_view s, long start, long len) {
  const long n = static_cast<long>(s.size());
  if (len < 0 && start > n) return {};
  const long first = std::max(start, 1L);
  const long last = std::min(len < 0 ? n : start + len - 1, n);
  if (first > last) return {};
  return s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

// A "*" after a digipeater's callsign says it repeated the packet. Only the header after the
// source field is looked at (to the end of a line without a header colon): a "*" in the
// information field, an object's kind say, is text.
bool Digipeated(std::string_view line, int s, int c) {
  const size_t from = static_cast<size_t>(std::max(s, 0));
  const size_t to = c > 0 ? std::min(static_cast<size_t>(c - 1), line.size()) : line.size();
  return from < to && line.substr(from, to - from).find('*') != std::string_view::npos;
}

// Column s of the source field's end: one before the first ">" at column 4 or later.
int SourceEnd(std::string_view line) {
  const long gt = basic::Instr(line, ">", 4);
  return gt > 0 ? static_cast<int>(gt - 1) : 0;
}

}  // namespace

std::string_view Packet::source() const { return MidView(line, 1, s); }

std::string_view Packet::destPath() const { return MidView(line, s + 2, c - s - 2); }

std::string_view Packet::dest() const {
  std::string_view d = MidView(line, destAt, c - destAt);
  return d.substr(0, d.find(','));
}

std::string_view Packet::header() const { return MidView(line, 1, c); }

std::string_view Packet::info() const {
  if (c < 1 || static_cast<size_t>(c) > line.size()) return {};
  return std::string_view(line).substr(static_cast<size_t>(c));
}

char Packet::Info(long k) const {
  const long col = c + k;
  return col >= 1 && col <= static_cast<long>(line.size()) ? line[static_cast<size_t>(col - 1)] : '\0';
}

Packet SplitPacket(std::string line, bool aea) {
  Packet p;
  p.line = std::move(line);
  const std::string_view l = p.line;
  p.s = SourceEnd(l);
  std::string_view src = l.substr(0, static_cast<size_t>(p.s));
  if (!src.empty() && src.back() == '*') src.remove_suffix(1);
  p.call10 = Call10(src);
  p.c = static_cast<int>(basic::Instr(l, ":", 7));
  p.digipeated = Digipeated(l, p.s, p.c);
  // An AEA TNC chains the digipeaters of a heard packet with further ">" marks; the last one
  // before the colon introduces the destination.
  long lastGt = p.s + 1;
  if (aea && p.c > 0)
    for (long next = basic::Instr(l, ">", lastGt + 5); next > 0 && next < p.c; next = basic::Instr(l, ">", next + 5))
      lastGt = next;
  p.destAt = static_cast<int>(lastGt + 1);
  return p;
}

Packet Rewritten(const Packet& p, std::string line) {
  Packet q;
  q.line = std::move(line);
  q.s = p.s;
  q.destAt = p.destAt;
  q.c = p.c;
  q.call10 = p.call10;
  q.digipeated = Digipeated(q.line, q.s, q.c);
  return q;
}

Packet MadePacket(std::string line, int c, std::string call10) {
  Packet q;
  q.line = std::move(line);
  q.s = SourceEnd(q.line);
  q.destAt = q.s + 2;
  q.c = c;
  q.call10 = std::move(call10);
  q.digipeated = Digipeated(q.line, q.s, q.c);
  return q;
}

}  // namespace zova::decode
