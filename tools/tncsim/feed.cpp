// Feed line parsing and placeholder expansion.
#include "feed.h"

#include <cctype>
#include <cstdlib>

namespace tncsim {

// Splits a feed line into a delay and a text, and separately fills in time marks, so parsed lines
// can be kept and stamped when they are played.
std::optional<FeedLine> ParseFeedLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return std::nullopt;
  FeedLine f;
  auto tab = line.find('\t');
  if (tab != std::string_view::npos && tab > 0) {
    std::string number(line.substr(0, tab));
    bool plain = true;
    int dots = 0;
    for (char c : number) {
      if (c == '.') ++dots;
      else if (!std::isdigit(static_cast<unsigned char>(c))) plain = false;
    }
    // "2.5<TAB>abc" gives delay 2.5 and text "abc"; "1.2.3<TAB>abc" or "-1<TAB>abc" stays whole
    // with delay 0.
    if (plain && dots <= 1 && number != ".") {
      f.delay = std::strtod(number.c_str(), nullptr);
      line.remove_prefix(tab + 1);
    }
  }
  f.text = std::string(line);
  // A delay with no text after its TAB yields nothing, so that delay is not added to the next
  // line.
  if (f.text.empty()) return std::nullopt;
  return f;
}

std::string ExpandPlaceholders(std::string_view text, std::time_t now) {
  std::tm t{};
  gmtime_r(&now, &t);
  char ddhhmm[16], hhmmss[16];
  std::strftime(ddhhmm, sizeof ddhhmm, "%d%H%M", &t);
  std::strftime(hhmmss, sizeof hhmmss, "%H%M%S", &t);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Near the end substr returns fewer than 8 characters, which cannot match, so a cut-off mark
    // is copied unchanged.
    if (text.substr(i, 8) == "{ddhhmm}") {
      out += ddhhmm;
      i += 8;
    } else if (text.substr(i, 8) == "{hhmmss}") {
      out += hhmmss;
      i += 8;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace tncsim
