// The pass-through terminals: the operator types to the TNC (or, through the HSP switch, to
// the GPS sharing its line) or to the second port's device, and sees what they answer.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::tnc {

// kind "G": the GPS on the shared line; anything else: the TNC. A banner beginning with
// "*** CONN" is a connection the TNC reported. Ends with the screen cleared; the caller
// brings the station's page back (receive/receive.h: TncSession).
void TermTnc(Station& st, const std::string& kind, const std::string& banner);
// The terminal to the second port's device.
void TermPort2(Station& st);

}  // namespace zova::tnc
