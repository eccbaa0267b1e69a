// Parsing of devsim's feeds.
#include "devfeed.h"

#include <cstdlib>

namespace devsim {

// Turns feed text or raw bytes into the list of items to play. ParseFeed cuts the text at each LF
// and passes every line to ParseFeedLine, which splits off a delay and adds the bytes from
// EolBytes. RawChunks bypasses all of this and adds no line ends.
std::optional<Eol> ParseEol(std::string_view name) {
  if (name == "crlf") return Eol::CrLf;
  if (name == "cr") return Eol::Cr;
  if (name == "lf") return Eol::Lf;
  if (name == "none") return Eol::None;
  return std::nullopt;
}

std::string_view EolBytes(Eol eol) {
  switch (eol) {
    case Eol::CrLf: return "\r\n";
    case Eol::Cr: return "\r";
    case Eol::Lf: return "\n";
    case Eol::None: return "";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

namespace {

// A plain non-negative decimal number: digits with at most one point.
bool PlainNumber(std::string_view s) {
  if (s.empty() || s == ".") return false;
  int points = 0;
  for (char c : s) {
    if (c == '.') ++points;
    else if (c < '0' || c > '9') return false;
  }
  return points <= 1;
}

}  // namespace

std::optional<Item> ParseFeedLine(std::string_view line, Eol eol) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Item item;
  size_t tab = line.find('\t');
  std::string_view field = tab == std::string_view::npos ? std::string_view() : line.substr(0, tab);
  if (tab != std::string_view::npos && (field.empty() || PlainNumber(field))) {
    // The copy gives strtod the terminating NUL that a string_view lacks.
    if (!field.empty()) item.delay = std::strtod(std::string(field).c_str(), nullptr);
    line.remove_prefix(tab + 1);
  } else if (line.empty() || line[0] == '#') {
    return std::nullopt;
  }
  item.bytes = std::string(line);
  item.bytes += EolBytes(eol);
  return item;
}

std::vector<Item> ParseFeed(std::string_view text, Eol eol) {
  std::vector<Item> items;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without LF takes all that remains, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (auto item = ParseFeedLine(line, eol)) items.push_back(std::move(*item));
  }
  return items;
}

std::vector<Item> RawChunks(std::string_view bytes, size_t chunk) {
  // A step of zero would never advance the loop below.
  if (chunk == 0) chunk = 1;
  std::vector<Item> items;
  for (size_t p = 0; p < bytes.size(); p += chunk) items.push_back({-1, std::string(bytes.substr(p, chunk))});
  return items;
}

}  // namespace devsim
