// Bulletins: the sorted table of 23 records keyed by sender and bulletin number, where a
// newer text of the same bulletin replaces the older one, and the BLTNS page that lists
// them grouped by sender.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::messaging {

// The 12-column key of a bulletin record: the sender (at most 9 characters) + ">" + a
// marker ("B" for senders longer than 6 characters, else a blank) + the end of the
// addressee.
std::string BltnKey(const std::string& source, const std::string& addressee);
// Stores a bulletin: line with its header ending at column c (3 for an own outgoing line),
// the sender and the addressee. Returns true when the table changed.
bool StoreBltn(Station& st, const std::string& line, int c, const std::string& source, const std::string& addressee);
// The BLTNS page (key B).
void ShowBltns(Station& st);
// Alt-E on the BLTNS page: all bulletins erased, the page drawn again.
void EraseBltns(Station& st);

}  // namespace zova::messaging
