// The feed of monitored lines that tncsim plays into the port: the line format
// ("SECONDS<TAB>text", "#" comments) and the time placeholders filled in at play time.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tncsim {

struct FeedLine {
  double delay = 0;  // seconds to wait after the line before it
  std::string text;
};

// One line of a feed file (its line end already removed, a CR tolerated); nothing for a
// comment or an empty line. A TAB-separated prefix counts as the delay only when it is a
// plain non-negative number; otherwise the whole line is the text.
std::optional<FeedLine> ParseFeedLine(std::string_view line);

// {ddhhmm} becomes the UTC day, hour and minute and {hhmmss} the UTC time of now.
std::string ExpandPlaceholders(std::string_view text, std::time_t now);

}  // namespace tncsim
