// The weather block's readout, the next-weather-station command and the own weather entry.
// Block characters are counted from column 44 as character 1 (the symbol code), as the
// readout rules count them.
#include "wx/weather.h"

#include <algorithm>
#include <cctype>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"

namespace zova::wx {

using basic::Int;
using basic::Right;

namespace {

constexpr char kDegree = '\xF8';  // the degree sign of code page 437
constexpr size_t kReadoutWidth = 34;

// Block characters a..b of a record.
std::string Block(const Rec80& rec, size_t a, size_t b) { return std::string(rec.cols(43 + a, 43 + b)); }
char BlockChar(const Rec80& rec, size_t k) { return rec.col(43 + k); }

std::string Trim(std::string_view s) { return basic::RTrim(basic::LTrim(s)); }

// A typed number: an optional sign, digits and at most one decimal point, nothing else.
bool Number(std::string_view s, double& v) {
  std::string t = Trim(s);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  bool digit = false, point = false;
  for (size_t k = i; k < t.size(); ++k) {
    if (std::isdigit(static_cast<unsigned char>(t[k]))) digit = true;
    else if (t[k] == '.' && !point) point = true;
    else return false;
  }
  if (!digit) return false;
  v = basic::Val(t);
  return true;
}

// Cuts a unit letter (any case) off the end of a reply; says whether it was there.
bool TakeSuffix(std::string& s, char unit) {
  s = Trim(s);
  if (s.empty() || std::toupper(static_cast<unsigned char>(s.back())) != unit) return false;
  s.pop_back();
  return true;
}

std::string ZeroPad(long v, int width) { return Right(std::string(static_cast<size_t>(width), '0') + std::to_string(v), width); }

// Fahrenheit to Celsius as the readout converts it.
long ToCelsius(double f) { return static_cast<long>(Int(f * 0.555 - 17.26)); }

}  // namespace

std::string Field3(long v) {
  v = std::clamp(v, -99L, 999L);
  if (v >= 0) return ZeroPad(v, 3);
  std::string s = "-" + std::to_string(-v);
  return std::string(3 - s.size(), ' ') + s;
}

std::string WxReadout(const Rec80& rec, bool metric) {
  std::string out = " " + std::string(rec.cols(1, 9));
  // Every readout is as wide as the normal one, so that none leaves the end of a longer one
  // behind or runs into the clock at column 52.
  auto fit = [](std::string s) {
    s.resize(kReadoutWidth, ' ');
    return s;
  };
  // An NWS station: its garbled note, or, before an observation was read, its place.
  if (Block(rec, 2, 4) == "NWS") return fit(out + Block(rec, 9, 38));
  if (Block(rec, 3, 5) == "NWS") return fit(out + Block(rec, 3, 32));

  out += Block(rec, 2, 4) + ":";
  const double speed = std::min(basic::Val(Block(rec, 6, 8)), 999.0);
  // Two digits as the readout always had them; a speed of 100 or more keeps its hundreds.
  if (!metric) {
    const char hundreds = BlockChar(rec, 6);
    out += hundreds == '0' || hundreds == ' ' ? Block(rec, 7, 8) + " MPH " : Block(rec, 6, 8) + "MPH ";
  } else {
    const long kph = static_cast<long>(Int(speed * 1.61 + 0.5));
    out += kph < 100 ? ZeroPad(kph, 2) + " KPH " : std::to_string(kph) + "KPH ";
  }
  const double f = basic::Val(Block(rec, 11, 13));
  out += metric ? Field3(ToCelsius(f)) + kDegree + "C " : Block(rec, 11, 13) + kDegree + "F ";
  switch (BlockChar(rec, 15)) {
    case 'D': {
      const std::string dew = Block(rec, 16, 18);
      out += "Dp " + (metric ? Field3(ToCelsius(basic::Val(dew))) : dew) + kDegree;
      break;
    }
    case 'R': {
      const char third = BlockChar(rec, 18);
      out += std::string(1, BlockChar(rec, 16)) + "." + BlockChar(rec, 17) + (third == '/' ? "" : std::string(1, third)) +
             " in";
      break;
    }
    default:
      out += std::string(7, ' ');
  }
  return fit(out);
}

void WxShowRecord(Station& st, const Rec80& rec, int underline) {
  const std::string text = WxReadout(rec, st.wx.WxMetric);
  PrintAt(st, 1, 17, text);
  LineUnder(st, 1, underline, 16 * 8, static_cast<int>(16 + text.size()) * 8 - 1);
}

void WxShow(Station& st, int i) {
  if (i < 0 || i > std::min(st.tbl.PCnt, kListSize - 1)) return;
  WxShowRecord(st, st.tbl.PList[i]);
}

int WxNext(Station& st) {
  auto& t = st.tbl;
  int& n = st.wx.nextIdx;
  const int last = std::min(t.PCnt, kListSize - 1);
  int found = -1;
  for (int i = n + 1; i <= last; ++i) {
    const char sym = t.PList[i].col(44);
    if (sym == '_' || sym == 'W') {
      found = i;
      break;
    }
  }
  n = found;
  if (found >= 0) WxShow(st, found);
  else PrintAt(st, 1, 17, std::string(kReadoutWidth, ' '));
  return found;
}

WxEntryBlock MakeEntryBlock(const WxEntryReplies& r) {
  WxEntryBlock out;
  double v = 0;

  // Direction: 0..360 degrees; anything else is left out as 000.
  std::string dir = "000";
  if (Number(r.dir, v) && v >= 0 && v <= 360) dir = ZeroPad(static_cast<long>(Int(v + 0.5)), 3);
  std::string block = "_" + dir;

  // Speed in MPH, or KPH with a K.
  std::string speed = r.speed;
  const bool kph = TakeSuffix(speed, 'K');
  double mph = Number(speed, v) ? v : 0;
  if (kph) {
    out.metric = true;
    mph = Int(mph / 1.61 + 0.5);
  } else {
    mph = Int(mph + 0.5);
  }
  block += "/" + ZeroPad(std::clamp(static_cast<long>(mph), 0L, 999L), 3);

  // Temperature in F, or Celsius with a C. The dew point is in the unit the temperature
  // was typed in, unless it carries its own C.
  std::string temp = r.temp;
  const bool celsius = TakeSuffix(temp, 'C');
  if (celsius) out.metric = true;
  auto fahrenheit = [](double value, bool c) { return static_cast<long>(c ? Int(value * 1.8 + 32.5) : Int(value + 0.5)); };
  const long t = fahrenheit(Number(temp, v) ? v : 0, celsius);
  block += "/T" + Field3(t);

  std::string tail;
  std::string dew = r.dew;
  const bool dewC = TakeSuffix(dew, 'C') || celsius;
  if (Number(dew, v)) {
    const long d = fahrenheit(v, dewC);
    if (d < t) tail += "/D" + Field3(d);
  }

  // Pressure: the last three digits of tenths of millibars ("1013.2" gives 132).
  std::string digits;
  for (char c : r.baro)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  if (!digits.empty()) tail += "/B" + Right("000" + digits, 3);

  // Rain in tenths, or snow in inches with an S.
  std::string rain = r.rain;
  const bool snow = TakeSuffix(rain, 'S');
  if (Number(rain, v)) tail += std::string(snow ? "/S" : "/R") + ZeroPad(std::clamp(static_cast<long>(Int(v)), 0L, 99L), 2);

  out.block = block + tail + "/WX rept" + std::string(26, ' ');
  return out;
}

void WxEntry(Station& st) {
  auto& t = st.tbl;
  WxEntryReplies r;
  r.dir = Prompt(st, "Enter Wind direction ", 6);
  r.speed = Prompt(st, "Enter Wind speed in MPH (end with K if KPH) ", 6);
  r.temp = Prompt(st, "Enter Temperature in F (end with C if Celsius) ", 6);
  r.dew = Prompt(st, "Enter DewPoint ", 6);
  r.rain = Prompt(st, "Enter Rain (10ths) in the last hour (If SNOW then INCHES & end with S) ", 6);
  r.baro = Prompt(st, "Barometric Pressure in tenths of Millibars (last 3 digits) ", 8);
  const WxEntryBlock b = MakeEntryBlock(r);
  if (b.metric) st.wx.WxMetric = true;

  auto& own = t.PList[0];
  own.put(44, b.block);
  // The report is of now: the stamps say so (a grid-square prefix stays as it is). A weather
  // station's own report keeps the stamp its weather code last wrote.
  own.putField(11, 16, t.Stamp);
  if (!st.mode.GridMode) own.putField(18, 25, t.PosStamp);

  const std::string other = Prompt(st, "Enter any other WX conditions ", 60);
  if (!other.empty()) {
    // The beacon of now; a grid-square prefix ("@" + locator + "]") stays as it is.
    auto& bcn = t.LList[0];
    const std::string prefix = bcn.col(25) == ']' ? std::string(bcn.cols(18, 25)) : t.PosStamp;
    bcn = std::string(own.cols(1, 10)) + t.RecStamp + prefix + other;
  }

  auto& tx = st.tx;
  tx.PosPer = tx.BcnPer = 15;
  tx.PosNext = tx.BcnNext = st.Timer();
}

}  // namespace zova::wx
