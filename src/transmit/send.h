// Sending through the TNC: the one-line sending primitive, the reloading of the UNPROTO
// path when a packet needs another one, the "Sending to TNC" indication with its path
// warnings, reading the path back from the TNC, and the operator's path commands (the path
// entry, the twelve stored alternate paths, the band switch).
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::transmit {

// Writes text + CR to the TNC, pauses 0.02 s; with the two-port setting also repeats it
// on the TNC's other port. Records the time (LastSend).
void SendLine(Station& st, const std::string& text);
// Makes the TNC's UNPROTO path equal to WantPath (waiting until 5 s after the last line
// sent); redraws the control-flag line in every case.
void PathSync(Station& st);
// WantPath := path, PathSync, the sending indication, SendLine(text): one own packet on
// the given path.
void SendPacket(Station& st, const std::string& text, const std::string& path);
// The "Sending to TNC" indication before every own transmission, with the HF ECHO, HF GATE
// and VHF GATE path warnings.
void SendingIndication(Station& st);

// Asks the TNC for its UNPROTO setting ("UN") and takes UnPath from the reply; returns it.
std::string ReadTncPath(Station& st);
// UnPath from one "UN" reply: from the blank before "VIA" when "VIA" (searched from the
// 7th character, upper-cased) sits at position 13..21, else empty.
std::string UnPathFromReply(const std::string& reply);

// The path entry command (key U, OPERATIONS UnprotoVIA).
void PathCommand(Station& st);
// The OPS-DIGI menu of the twelve alternate paths (OPERATIONS Digipath).
void DigiPathMenu(Station& st);
// The path text of the first alternate slot named name (two characters), "" when none;
// found is set to whether a slot had the name. For message lines that carry a path name.
std::string AltPath(const Station& st, const std::string& name, bool* found = nullptr);
// Stores a "NAME VIA DIGI,..." reply into the alternate paths (same name, else the last
// free slot, else slot 12); a reply of 4 characters or less is not stored. Returns the
// slot used, 0 when nothing was stored.
int SaveAltPath(Station& st, const std::string& reply);
// Frees every slot with that two-character name; returns how many.
int DeleteAltPath(Station& st, const std::string& name);

// The band switch.
enum Band { kBandVhf = 0, kBandHf = 1, kBand2Port = 2 };
// Switches the band (or toggles the two-port setting) and adjusts UnPath; returns true
// when UnPath was changed.
bool BandSwitch(Station& st, int band);
// CONTROLS Bands: the "BANDS:  2PORT,  HF,  VHF" sub-menu; after HF or VHF the TNC is
// initialised again when the path changed or the TNC is an AEA or KAM unit.
void BandMenu(Station& st);

}  // namespace zova::transmit
