// The transmission scheduler's steps: the beacon and position steps with their growing
// intervals, the beacon's command sequence, the countdown's texts, the space-mode and
// meteor-scatter timing, and the Morse sounder. The periodic tick and the pass over all own
// traffic that run these steps are the top layer's (app/tick.h). Every time is clock seconds
// after midnight; stored due times are re-based when the clock passes midnight.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::transmit {

// The beacon step: due when the clock is past BcnNext, or under XmitNow.
void BeaconStep(Station& st);
// The position step: due when the clock is past PosNext, or under XmitNow; never on a
// SLAVE station.
void PositionStep(Station& st);
// The command-mode sequence that precedes a normal beacon: MYCALL, disconnect, the queued
// TNC command, the UNPROTO path, back to converse mode. A TNC that does not answer with its
// "cmd:" prompt is reported as " TNC not responding " and the sequence goes on.
void BeaconCommandSequence(Station& st);

// The test packet of the OPERATIONS menu's Ping entry.
void PingCommand(Station& st);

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

// The Morse sounder on the PC speaker: the text in Morse at the configured speed, the
// program waiting while it sounds.
void SendMorse(Station& st, const std::string& text);
// The CONTROLS cW Test entry: "test de " + the own callsign.
void MorseTest(Station& st);
// The Morse code of one character ("" when it has none).
std::string MorseCode(char c);

}  // namespace zova::transmit
