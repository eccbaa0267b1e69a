// Position reports in text form: the position test and re-anchoring of a report inside a
// beacon text, the candidate P-List record NewPos, the comment, relayed objects, "ZOVA DE"
// lines and the "?ZOVA?" / "?WX?" queries; and the small conversions every part of the
// station applies to stored records (StnSymbol, PosMoved; RecLatLon is in geo/geometry.h).
// PosRpt, PosSeen, ObjRelay, DeLine and AreaQuery are declared with the other decoders in
// decode/decoders.h, where the receive routine finds them.
#pragma once
#include <string>

#include "core/record.h"
#include "decode/decoders.h"
#include "geo/geometry.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::decode {

// The untimed marker that stands in columns 18-25 of a record made from a "!" report.
inline constexpr const char* kUntimedMark = "!******/";

// The symbol code of the station at PIdx (with its L-List entry at LIdx) when it sent none:
// chosen by its SSID from cfg.ssidSyms, or braced "{x}" at the start of its latest text;
// the own station keeps its own symbol. Empty when the SSID lies beyond the table.
std::string StnSymbol(Station& st);

// Compares a candidate record with P-List entry PIdx. Returns 2 when the station moved by
// more than the position filter's threshold or its comment changed, else the threshold in
// use (0.005 with the fine filter, 0.04 without, in minutes of the record's text). Sets
// alarmMoved (and never clears it) when the alarm station moved.
float PosMoved(Station& st, const Rec80& rec, bool& alarmMoved);

// The "?WX?" query: a station with the weather symbol answers with its position report
// within 30 seconds.
void WxQuery(Station& st);

}  // namespace zova::decode
