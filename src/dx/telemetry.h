// Telemetry: the "T#" samples of the ALL BEACONS log (a serial number, four analog channels
// and five bits) shown on the TLM page, scaled and labelled by the four kinds of description
// messages ("PARM" channel names, "UNIT" units and bit texts, "EQNS" scaling equations,
// "BITS" bit senses and the title) found in the MAIL log and the own outgoing lines. Nothing
// is stored for it: the page reads the logs each time it is drawn.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::dx {

// The field of text from the 1-based position pos up to the next ","; pos moves past the
// comma. A message number at the end ("{" and one character) belongs to no field. Past the
// end the field is empty.
std::string NextField(std::string_view text, size_t& pos);

// The four description texts, each a comma-separated list; they start as the defaults.
struct TlmTexts {
  std::string parm = "Analog1,Analog2,Anlog3,Anlog4,Reltv4,Digtl1,Digtl2,Digtl3,Dig4,Dig5";
  std::string unit = "units1,units2,units3,units4,unts5,on,on,on,on,on";
  std::string eqns = "0,1,0,0,1,0,0,1,0,0,1,0,0,1,0";
  std::string bits = "11111,DEFAULT TITLE";
};
// The texts the logs give: the MAIL lines oldest first (a newer description replaces an
// older one), then the own outgoing lines, which override the MAIL log.
TlmTexts TlmDescriptions(const Station& st);

// The texts taken apart: names and labels of columns 1-10 (channels 1-5, bits 1-5), the
// coefficients a, b, c of channels 1-5 and the sense digits of bits 1-5, and the title.
struct TlmLayout {
  std::array<std::string, 10> names, labels;
  std::array<float, 15> eqns{};
  std::string senses;
  std::string title;
};
TlmLayout TlmLayoutOf(TlmTexts texts);

// An ALL BEACONS line that is a sample: "T#" in columns 18-19 and "," in column 23.
bool IsTlmSample(const Rec120& line);
// The page's rows: the headings (rows 4, 5 and 6) and one sample's row. A channel that does
// not read as a number, or whose scaled value overflows, and a missing bit show blank.
std::string TlmNameRow(const TlmLayout& layout);
std::string TlmUnitRow(const TlmLayout& layout);
std::string TlmSampleRow(const Rec120& line, const TlmLayout& layout);

// alt-T and the receive path: the TLM page with the 16 newest samples, newest first. With
// clear the screen is cleared first (on display page 0 when two pages are in use).
void TlmPage(Station& st, bool clear);

}  // namespace zova::dx
