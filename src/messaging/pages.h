// The pages of the message traffic: MSGS (the station's own outgoing and incoming lines)
// with its kill-oldest command, and MAIL (messages heard between other stations).
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::messaging {

// The MSGS page: drawn afresh when another page is on view, else only its lines again.
void ShowMsgs(Station& st);
// The kill-oldest command (key K, on the MSGS page): the oldest incoming line goes.
void KillOldest(Station& st);
// The MAIL page (key T): the ring oldest first, then its banner.
void ShowMail(Station& st);
// Whether the MSGS-page commands apply: the page is on view, or the display is CGA.
bool OnMsgsPage(const Station& st);
// A line as the MSGS page shows it: without its trailing "{" and number.
std::string WithoutNumber(const std::string& line);

}  // namespace zova::messaging
