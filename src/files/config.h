// The configuration file: one text file of fixed lines holding every setting and the two
// own records, "\CFIG71." + a three-character extension. Reading, writing, and the first
// set-up dialog a new station runs when there is no file.
#pragma once
#include <functional>
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::files {

// The configuration file's name for the station's extension ("\CFIG71.ZOV").
std::string ConfigName(const Station& st);
// Reads the configuration. Returns 0, or 53 when there is none (nothing is shown then).
int LoadConfig(Station& st);
// Writes the configuration (safely: a temporary file renamed over the old one).
// Returns 0 or the error code.
int WriteConfig(Station& st);
// The file's text as it is written.
std::string ConfigText(Station& st);
// The extension a Save reply chooses: "ZOV" for none, a leading "/" dropped, padded with
// blanks or cut to 3 characters.
std::string ConfigExtension(const std::string& reply);
// SETUP SAVE: asks for the extension, writes the configuration and makes the view on
// screen the home view.
void SaveConfig(Station& st);
// The POSrate questions (device refresh period, device transmit period), each put through
// ask, which returns the operator's reply.
void PosRate(Station& st, const std::function<std::string(const std::string&)>& ask);
// The first set-up dialog of a new station.
void FirstSetup(Station& st);
// The callsign dialog: asks, normalises to 9 characters ("NOCALL" for a short reply),
// rebuilds the own records.
void CallsignEntry(Station& st, int row);

}  // namespace zova::files
