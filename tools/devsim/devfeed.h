// What devsim plays: a feed of lines (each sent with the device's line end after a pause)
// or of raw bytes (sent in chunks), and the rule for the pause before each piece.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devsim {

// One piece of output and the seconds to wait before it (negative: the default period).
struct Item {
  double delay = -1;
  std::string bytes;
};

// The line end a device puts after each line.
enum class Eol { CrLf, Cr, Lf, None };
std::optional<Eol> ParseEol(std::string_view name);  // "crlf", "cr", "lf", "none"
std::string_view EolBytes(Eol eol);

// One line of a line feed (its line end removed, a trailing CR tolerated): nothing for a
// blank line or a comment ("#" in column 1). "SECONDS<TAB>text" waits SECONDS before the
// line instead of the period; an empty field ("<TAB>text") keeps the period, which is how
// a line that itself begins with "#" is sent. A field that is not a plain non-negative
// number is no delay: the whole line, TAB included, is the text.
std::optional<Item> ParseFeedLine(std::string_view line, Eol eol);

// Every item of a line feed.
std::vector<Item> ParseFeed(std::string_view text, Eol eol);

// The bytes cut into chunks of at most chunk bytes (at least 1), each after the period.
std::vector<Item> RawChunks(std::string_view bytes, size_t chunk);

// The seconds to wait before an item.
inline double DelayOf(const Item& item, double period) { return item.delay >= 0 ? item.delay : period; }

}  // namespace devsim
