// The transmission scheduler: the periodic tick and its housekeeping, the transmission pass
// over beacon, position, own objects and messages with their growing intervals, the XMT
// command and its rate limit, the countdown line, the query sending, the space-mode and
// meteor-scatter timing, and the Morse sounder. Every time is clock seconds after midnight;
// stored due times are re-based when the clock passes midnight.
#pragma once
#include <string>

namespace zova {

struct Station;

// The periodic housekeeping, run by the main loop every 4.5 to 5.5 seconds.
void Tick(Station& st);
// One pass over all own traffic (beacon, position, own objects, messages).
void XmitPass(Station& st);
// The beacon step: due when the clock is past BcnNext, or under XmitNow.
void BeaconStep(Station& st);
// The position step: due when the clock is past PosNext, or under XmitNow; never on a
// SLAVE station.
void PositionStep(Station& st);
// The command-mode sequence that precedes a normal beacon: MYCALL, disconnect, the pending
// TNC command, the UNPROTO path, back to converse mode. A TNC that does not answer with its
// "cmd:" prompt is reported as " TNC not responding " and the sequence goes on.
void BeaconCommandSequence(Station& st);

// The XMT command (key X): the menu "XMT WHICH PACKET:  All,  Beacon, bUlletin,  Messages,
// Posit,  Objects", refused when the previous accepted command was 8 seconds ago or less.
void XmtMenu(Station& st);
// The refusal text for an XMT command d whole seconds after the previous one.
std::string XmtTooRapid(int d);
// The test packet of the OPERATIONS menu's Ping entry.
void PingCommand(Station& st);

// The countdown line (row 1), the query sending and the mode word; run by every tick when a
// TNC port is configured.
void Countdown(Station& st);
// A remaining time as the countdown shows it: two characters.
std::string CountdownTime(double seconds);
// The mode word, "" when no mode is shown.
std::string ModeWord(Station& st);

// Space mode: the beacon follows the satellite facility's appearance.
void SpaceArm(Station& st);
// Meteor scatter: the 15-second window of a clock second (0..3), the own window, and the
// burst step of a tick.
int MscatWindow(int second);
int OwnMscatWindow(const Station& st);
void MscatStep(Station& st);

// The Morse sounder on the PC speaker (declared with the decoders as well, which call it).
void SendMorse(Station& st, const std::string& text);
// The CONTROLS cW Test entry: "test de " + the own callsign.
void MorseTest(Station& st);
// The Morse code of one character ("" when it has none).
std::string MorseCode(char c);

// Steps of the tick and the pass that other subsystems provide (placeholders until they do).
// The quiet-channel step: no TNC line for more than 9 s clears the receive-activity flag and,
// in DX-cluster mode, sorts the spot listing.
void QuietChannel(Station& st);
// Weather alarm sounding.
void AlarmSound(Station& st);
// The message pass: filter "" all, "M" messages only, "U" bulletins only.
void MsgPass(Station& st, const std::string& filter);
// Midnight: every outgoing line's due time becomes its interval counted from midnight.
void MsgRebase(Station& st);
// Outgoing lines exist and one of them is pending (the countdown's " M" field).
bool MsgPending(Station& st);
// The beacon log file, written when the ALL BEACONS log has asked for it.
void BeaconLogStep(Station& st);

}  // namespace zova
