// Driving the TNC's firmware: the full initialisation (command mode, the command file of
// the TNC family, the station's own commands, back to converse mode) and the preparation
// for a connected session.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::tnc {

// The UNPROTO command without its path, for the operating modes in force.
std::string ChooseUnCmd(Station& st);
// Initialises the TNC.
void InitTnc(Station& st);
// Prepares the TNC for an interactive session and shows the banner.
void FlowOn(Station& st, const std::string& banner);
// Sends the sequence that gives the TNC back to monitoring after a session.
void TncCleanUp(Station& st);

}  // namespace zova::tnc
