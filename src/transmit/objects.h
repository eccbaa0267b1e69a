// Own objects: P-List entries this station transmits on behalf of others (column 18 "+",
// or "_" once killed), their sending with intervals that grow 1.5 x + 2, the operator's
// commands that make and edit them (add object, uplink or save the own position, the object
// editor), kill instead of delete, and the position query.
#pragma once
#include <string>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::transmit {

// Every own object of the P-List, each when it is due; ObjNext follows the soonest.
void SendObjects(Station& st);
// P-List entry i, sent as kind "+" (alive, "*" in the packet) or "_" (killed) when it is
// due; other kinds and a switched-off uplink switch send nothing.
void SendObject(Station& st, char kind, int i);
// The object packet of P-List entry i: name + "*" or "_" + the record from column 19.
std::string ObjectPacket(const Station& st, char kind, int i);

// INPUTS AddOBJ: position, name, the object editor; added only when confirmed with Y.
void AddObject(Station& st);
// A new own object from a working record (its name in columns 1-10): the object editor
// runs on it, and only when the operator confirms with Y is it added (due at once). Returns
// true when it was added.
bool EnterObject(Station& st, Rec80 rec);
// INPUTS Up-my (an uplink of the own position, transmitted) and Save-my (a stored marker).
void UpMy(Station& st);
void SaveMy(Station& st);
// The name Up-my and Save-my give: three characters of the own callsign and a running number.
std::string OwnObjectName(const Station& st, int number);

// The object editor on a copy of rec; true (and rec replaced) when the operator confirms
// with Y, false (rec untouched) for N. A DF object takes its bearing through the dfEntry hook.
bool ObjectEditor(Station& st, Rec80& rec);

// Kill an own uplink: column 18 "_", sent as killed from the next tick. Other entries are
// left as they are. Returns true when the entry was killed.
bool KillObject(Station& st, int i);

// The position query (OPERATIONS Query): a radius around the map centre, or one station.
void QueryCommand(Station& st);
// The query text for a reply to the radius prompt (the rules of QueryCommand).
std::string QueryTextFor(const Station& st, const std::string& reply);

}  // namespace zova::transmit
