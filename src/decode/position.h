// Position reports in text form: the position test and re-anchoring of a report inside a
// beacon text, the candidate P-List record NewPos, the comment, relayed objects, "ZOVA DE"
// lines and the "?ZOVA?" / "?WX?" queries; and the small conversions every part of the
// station applies to stored records (StnSymbol, PosMoved; RecLatLon is in geo/geometry.h).
// PosRpt, PosSeen, ObjRelay, DeLine and AreaQuery are declared with the other decoders in
// decode/decoders.h, where the receive routine finds them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "decode/decoders.h"
#include "geo/geometry.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::decode {

// The untimed marker that stands in columns 18-25 of a record made from a "!" report.
inline constexpr const char* kUntimedMark = "!******/";

// What the position test found in a packet's information field, before the station is
// registered.
struct PosReport {
  bool block = false;     // the three-character test held: a position block stands there
  bool gridType = false;  // no block, but a timed-form type "@" or "[" that may carry a locator
  // The candidate record, when the block is of a type this station stores.
  std::optional<Rec80> NewPos;
  std::string comment;    // the comment with its prefix ("@092345/" for a timed report)
  size_t tail = 0;        // how many of the comment's last characters came from the packet
};

// The position test, the anchoring and the candidate record (the packet's callsign field +
// recStamp, cut or padded to 7, + the report) of a packet's information field.
PosReport ReadPosRpt(const Packet& p, std::string_view recStamp);

// The symbol code of P-List entry pIdx (with its L-List entry lIdx, -1 for none) when the
// station sent none: chosen by its SSID from cfg.ssidSyms, or braced "{x}" at the start of
// its latest text; the own station keeps its own symbol. Empty when the SSID lies beyond the
// table.
std::string StnSymbol(const Station& st, int pIdx, int lIdx);

// Compares a candidate record with P-List entry `entry`. Returns 2 when the station moved by
// more than the position filter's threshold or its comment changed, else the threshold in
// use (0.005 with the fine filter, 0.04 without, in minutes of the record's text). Sets
// alarmMoved (and never clears it) when the alarm station moved.
float PosMoved(const Station& st, int entry, const Rec80& rec, bool& alarmMoved);

// The "?WX?" query: a station with the weather symbol answers with its position report
// within 30 seconds.
void WxQuery(Station& st);

}  // namespace zova::decode
