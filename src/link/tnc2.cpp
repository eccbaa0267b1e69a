// The TNC-2 command interpreter: the command table with its abbreviations and defaults,
// command and converse mode, the line editing of the terminal port, monitoring, the
// beacon, and the frame helpers shared with the program.
#include "link/tnc2.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zova::link {
namespace {

// Each character goes through unsigned char because toupper is undefined for the negative values
// that a signed char gives bytes above 127.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// The result is a view into the caller's characters, so it lasts as long as they do. Blanks and
// tabs are stripped; other control characters stay.
std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Words separated by blanks and, where commas count too, by commas.
std::vector<std::string> Words(std::string_view s, bool commas) {
  std::vector<std::string> words;
  std::string w;
  for (char c : s) {
    if (c == ' ' || c == '\t' || (commas && c == ',')) {
      // Empty words are dropped, so "RELAY, WIDE" with commas counting gives two words, and a text
      // of separators alone gives an empty vector.
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

// ON/OFF as a TNC-2 takes it (YES/NO too).
std::optional<bool> ParseSwitch(std::string_view s) {
  std::string u = Upper(Trim(s));
  if (u == "ON" || u == "YES" || u == "Y") return true;
  if (u == "OFF" || u == "NO" || u == "N") return false;
  // An empty result means neither word matched, which lets the Monitor case of Set go on to try
  // the text as a level number.
  return std::nullopt;
}

// Decimal, or hexadecimal after "$".
std::optional<long> ParseNumber(std::string_view s) {
  s = Trim(s);
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  }
  // The digit limit keeps the sum small before the caller checks its range. With no sign accepted,
  // "-5" is refused at its first character. "$1F" gives 1, then 1 * 16 + 15 = 31.
  if (s.empty() || s.size() > 8) return std::nullopt;
  long v = 0;
  for (char c : s) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
                ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                : -1;
    if (d < 0) return std::nullopt;
    v = v * base + d;
  }
  return v;
}

// "WIDEn-N" with n and N in 1..7: gives n and N.
bool WideHop(const std::string& call, int& n, int& hops) {
  // The fixed length makes the indexing below valid: in "WIDE2-1" the characters at 4, 5 and 6 are
  // "2", "-" and "1". A bare "WIDE2" has five characters and is refused.
  if (call.size() != 7 || call.compare(0, 4, "WIDE") != 0 || call[5] != '-') return false;
  n = call[4] - '0';
  hops = call[6] - '0';
  return n >= 1 && n <= 7 && hops >= 1 && hops <= 7;
}

// Index of the last hop marked as repeated, or -1 when there is none. Digipeat adds 1 to get the
// hop whose turn it is, and Heard takes a result of 0 or more as "came through a digipeater".
int LastRepeated(const Frame& f) {
  int last = -1;
  for (size_t i = 0; i < f.path.size(); ++i)
    if (f.path[i].repeated) last = static_cast<int>(i);
  return last;
}

// A line stripped of its leading port switches ("~a", "|a", ...); the last one is kept.
std::string_view StripStreams(std::string_view line, std::string& stream) {
  // A letter has to follow the mark, so "~5" stays text. "~a|bHi" leaves "Hi" with stream "|b"; a
  // line with no switch leaves stream as the caller had it.
  while (line.size() >= 2 && (line[0] == '~' || line[0] == '|') && std::isalpha(static_cast<unsigned char>(line[1]))) {
    stream = std::string(line.substr(0, 2));
    line.remove_prefix(2);
  }
  return line;
}

// The longest digipeater path DecodeFrame and UNPROTO accept, and the length at which Digipeat
// stops inserting its own call.
constexpr size_t kMaxPath = 8;
// Bytes of monitored text kept back while the station is typing a line; see Emit.
constexpr size_t kMaxHeld = 65536;
constexpr size_t kMaxHeard = 20;
constexpr int kDupeSeconds = 30;

}  // namespace

// Gives the one spelling of a call that the comparisons here rely on: upper case, one to six
// letters or digits, and an SSID of 1 to 15 without leading zeros. "wide2-01" becomes "WIDE2-1",
// and "-0" is dropped, so a call with it equals the plain call. Text that is no call gives an
// empty string, which callers test for.
std::string NormalCall(std::string_view text) {
  std::string u = Upper(Trim(text));
  auto dash = u.find('-');
  // Without a dash, find gives npos and substr then takes the whole text.
  std::string base = u.substr(0, dash);
  if (base.empty() || base.size() > 6) return "";
  for (char c : base)
    if (!std::isalnum(static_cast<unsigned char>(c))) return "";
  if (dash == std::string::npos) return base;
  std::string ssid = u.substr(dash + 1);
  if (ssid.empty() || ssid.size() > 2) return "";
  for (char c : ssid)
    if (!std::isdigit(static_cast<unsigned char>(c))) return "";
  int n = std::atoi(ssid.c_str());
  if (n > 15) return "";
  return n == 0 ? base : base + "-" + std::to_string(n);
}

namespace {

void AppendHeader(std::string& s, const Frame& f, bool showPath) {
  s += f.source;
  s += '>';
  s += f.dest;
  if (!showPath) return;
  int last = LastRepeated(f);
  for (size_t i = 0; i < f.path.size(); ++i) {
    s += ',';
    s += f.path[i].call;
    // The star goes on the last repeated hop alone, since it implies the ones before it: with the
    // first two of A, B and C repeated the path reads ",A,B*,C".
    if (static_cast<int>(i) == last) s += '*';
  }
}

}  // namespace

std::string FormatHeader(const Frame& f, bool showPath) {
  std::string s;
  AppendHeader(s, f, showPath);
  return s;
}

std::string FormatMonitored(const Frame& f, const MonitorStyle& style) {
  std::string s;
  // Eleven per hop covers the comma, a nine-character call and the star. The 8 at the end covers
  // ">", the stamp's blank and brackets, the colon and two carriage returns, which come to seven.
  s.reserve(f.source.size() + f.dest.size() + 11 * f.path.size() + style.stamp.size() + f.info.size() + 8);
  AppendHeader(s, f, style.showPath);
  if (!style.stamp.empty()) {
    s += " [";
    s += style.stamp;
    s += ']';
  }
  s += ':';
  if (style.headerLine) s += '\r';
  s += f.info;
  // Lines end in a bare CR here; LineEnds adds the line feed later, when the text really goes to
  // the station.
  s += '\r';
  return s;
}

// Unlike FormatHeader this stars each repeated hop, so that DecodeFrame can restore every flag and
// not just the last one.
std::string EncodeFrame(const Frame& f) {
  std::string s = f.source + ">" + f.dest;
  for (auto& h : f.path) s += "," + h.call + (h.repeated ? "*" : "");
  return s + ":" + f.info;
}

std::optional<Frame> DecodeFrame(std::string_view text) {
  auto colon = text.find(':');
  auto gt = text.find('>');
  // The first colon ends the header, so the information field may hold colons of its own. A ">"
  // found after that colon belongs to the information and makes no header.
  if (colon == std::string_view::npos || gt == std::string_view::npos || gt > colon) return std::nullopt;
  Frame f;
  f.source = NormalCall(text.substr(0, gt));
  f.info = std::string(text.substr(colon + 1));
  std::string_view rest = text.substr(gt + 1, colon - gt - 1);
  bool first = true;
  while (true) {
    auto comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    bool star = !part.empty() && part.back() == '*';
    if (star) part.remove_suffix(1);
    std::string call = NormalCall(part);
    // NormalCall would forgive blanks around a call, so the comparison with the trimmed text is
    // what refuses "A>B, C". An empty part, as a trailing comma leaves, fails as an empty call.
    if (call.empty() || part != Trim(part)) return std::nullopt;
    if (first) {
      // The star marks a digipeater that has repeated the frame, so it has no meaning on the
      // destination.
      if (star) return std::nullopt;
      f.dest = call;
      first = false;
    } else {
      f.path.push_back({call, star});
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (f.source.empty() || f.path.size() > kMaxPath) return std::nullopt;
  return f;
}

// Works out the frame this station would send on, or nothing when the next unrepeated hop is not
// its own. A hop equal to the call or an alias is replaced by the call, marked repeated:
// RELAY,WIDE2-2 becomes MYCALL*,WIDE2-2 where RELAY is an alias. Counting hops of the WIDEn-N form
// are taken when the aliases include plain WIDE.
std::optional<Frame> Digipeat(const Frame& heard, std::string_view mycall, const std::vector<std::string>& aliases) {
  size_t next = static_cast<size_t>(LastRepeated(heard) + 1);
  // Covers both a frame sent without a path and one whose last hop has already been repeated.
  if (next >= heard.path.size()) return std::nullopt;
  std::string me = NormalCall(mycall);
  std::string hop = NormalCall(heard.path[next].call);
  if (me.empty() || hop.empty()) return std::nullopt;
  bool wideAlias = false;
  bool match = hop == me;
  for (auto& a : aliases) {
    std::string alias = NormalCall(a);
    if (alias == hop) match = true;
    if (alias == "WIDE") wideAlias = true;
  }
  Frame out = heard;
  if (match) {
    out.path[next] = {me, true};
    return out;
  }
  int n = 0, hops = 0;
  if (!wideAlias || !WideHop(hop, n, hops)) return std::nullopt;
  --hops;
  std::string wide = "WIDE" + std::to_string(n);
  // WIDE2-2 becomes WIDE2-1 and stays open for the next digipeater. WIDE2-1 has used its last hop,
  // so it becomes WIDE2, marked repeated.
  out.path[next] = hops == 0 ? Hop{wide, true} : Hop{wide + "-" + std::to_string(hops), false};
  // The own call goes in front of the counted hop, giving MYCALL*,WIDE2-1 from WIDE2-2. A path
  // that already has eight hops has no room for it, and then just the count changes.
  if (out.path.size() < kMaxPath)
    out.path.insert(out.path.begin() + static_cast<long>(next), Hop{me, true});
  return out;
}

// A call that NormalCall refuses is kept as an empty string, and Digipeat then repeats nothing.
Digipeater::Digipeater(std::string call, std::vector<std::string> aliases)
    : call_(NormalCall(call)), aliases_(std::move(aliases)) {}

// Adds duplicate suppression to Digipeat. Entries are appended in the order of their times, so the
// old ones are at the front and the loop can stop at the first that is still young. A frame
// repeated at second 100 blocks its copies up to 129 and may go out again at 130.
std::optional<Frame> Digipeater::Repeat(const Frame& heard, std::time_t now) {
  while (!recent_.empty() && now - recent_.front().first >= kDupeSeconds) recent_.pop_front();
  // Asked before the duplicate check, so a frame with no hop for this station leaves no entry
  // behind and cannot block a later copy that has one.
  auto out = Digipeat(heard, call_, aliases_);
  if (!out) return std::nullopt;
  // The path is left out of the key on purpose of matching: the same packet arriving by another
  // route has a different path but has to count as a copy.
  std::string key = heard.source + ">" + heard.dest + ":" + heard.info;
  for (auto& r : recent_)
    if (r.second == key) return std::nullopt;
  recent_.emplace_back(now, key);
  return out;
}

std::string EscapeControls(std::string_view text) {
  std::string s;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32) {
      s += '^';
      // Adding 64 turns a control code into its caret letter: CR, 13, gives 77, which is "^M", and
      // a tab gives "^I".
      s += static_cast<char>(u + 64);
    } else if (u == 127) {
      s += "^?";
    } else {
      s += c;
    }
  }
  return s;
}

std::string LogLine(const Event& e) {
  const char* kind = e.kind == Event::Kind::Control   ? "ctl"
                     : e.kind == Event::Kind::Command ? "cmd"
                     : e.kind == Event::Kind::Converse ? "conv"
                     : e.kind == Event::Kind::Amtor    ? "amtor"
                     : e.kind == Event::Kind::Kiss     ? "kiss"
                                                       : "bcn";
  // The text's own tabs and line ends are escaped, so the first tab separates the kind from the
  // text and an event stays on one line.
  return std::string(kind) + "\t" + EscapeControls(e.text);
}

// Adds o's text, frames and events after those already here. Input uses it to put the result of a
// finished line behind the echo collected so far.
void Output::Append(Output&& o) {
  toStation += o.toStation;
  for (auto& f : o.transmit) transmit.push_back(std::move(f));
  for (auto& e : o.events) events.push_back(std::move(e));
}

// ---- The command table ----

enum class Kind {
  Switch,     // ON / OFF
  Number,     // lo..hi
  Monitor,    // ON / OFF, or a level 0..6 as AEA units take it
  Text,       // free text, "%" clears
  Choice,     // one of the words in def's list
  Timer,      // EVERY n / AFTER n
  MyCall,
  MyAlias,
  Unproto,
  // The kinds from here down are actions: they store no value, ValueKind leaves them out, and
  // Execute handles them before it gets to Show and Set.
  Converse,
  Amtor,
  Packet,
  Connect,
  Disconnect,
  Display,
  MHeard,
  MHClear,
  Reset,
  Restart,
};

struct Tnc::Command {
  const char* name;
  size_t min;  // shortest abbreviation taken
  Kind kind;
  // The value Reset gives the setting. For a Choice it is the list of words allowed, the first
  // being the default.
  const char* def = "";
  // Inclusive bounds of a number or a monitor level, and of the count in a timer.
  long lo = 0, hi = 0;
  const char* key = nullptr;  // the setting it shares with another name
  // The index into values_. ALFDISP and AUTOLF have the same one, so setting either changes both.
  std::string Key() const { return key ? key : name; }
};

namespace {

using C = Tnc::Command;
// Built at the first call and not changed afterwards, so the pointers Lookup hands out stay valid.
// The order matters where abbreviations overlap, as Lookup takes the first row that fits; the
// minimum lengths settle the rest. "C" is too short for the rows above CONNECT and so gets there,
// and "MH" passes over MHCLEAR to MHEARD.
const std::vector<C>& Table() {
  static const std::vector<C> table = {
      {"8BITCONV", 1, Kind::Switch, "OFF"},
      {"ALFDISP", 2, Kind::Switch, "ON", 0, 0, "AUTOLF"},  // the AEA name of AUTOLF
      {"AMTOR", 5, Kind::Amtor},
      {"AUTOLF", 2, Kind::Switch, "ON"},
      {"AX25L2V2", 2, Kind::Switch, "ON"},
      {"AXDELAY", 3, Kind::Number, "0", 0, 180},
      {"AXHANG", 3, Kind::Number, "0", 0, 20},
      {"BEACON", 1, Kind::Timer, "EVERY 0", 0, 250},
      {"BKONDEL", 2, Kind::Switch, "ON"},
      {"BTEXT", 2, Kind::Text, ""},
      {"BUDLIST", 2, Kind::Switch, "OFF"},
      {"CANLINE", 4, Kind::Number, "24", 0, 127},
      {"CANPAC", 4, Kind::Number, "25", 0, 127},
      {"CHECK", 2, Kind::Number, "30", 0, 250},
      {"CLKADJ", 2, Kind::Number, "0", 0, 65535},
      {"CMDTIME", 2, Kind::Number, "1", 0, 15},
      {"CMSG", 3, Kind::Switch, "OFF"},
      {"COMMAND", 3, Kind::Number, "3", 1, 127},
      {"CONMODE", 4, Kind::Choice, "CONVERS TRANS"},
      {"CONNECT", 1, Kind::Connect},
      {"CONOK", 4, Kind::Switch, "ON"},
      {"CONPERM", 4, Kind::Switch, "OFF"},
      {"CONSTAMP", 4, Kind::Switch, "OFF"},
      {"CONVERSE", 4, Kind::Converse},
      {"CPACTIME", 2, Kind::Switch, "OFF"},
      {"CR", 2, Kind::Switch, "ON"},
      {"CTEXT", 2, Kind::Text, ""},
      {"DAYSTAMP", 4, Kind::Switch, "OFF"},
      {"DAYTIME", 2, Kind::Text, ""},
      {"DAYUSA", 4, Kind::Switch, "ON"},
      {"DELETE", 2, Kind::Switch, "OFF"},
      {"DIGIPEAT", 3, Kind::Switch, "ON"},
      {"DISCONNECT", 1, Kind::Disconnect},
      {"DISPLAY", 4, Kind::Display},
      {"DWAIT", 2, Kind::Number, "16", 0, 250},
      {"ECHO", 1, Kind::Switch, "ON"},
      {"ESCAPE", 2, Kind::Switch, "OFF"},
      {"FILTER", 2, Kind::Switch, "OFF"},
      {"FLOW", 1, Kind::Switch, "ON"},
      {"FRACK", 2, Kind::Number, "3", 1, 15},
      {"FULLDUP", 2, Kind::Switch, "OFF"},
      {"HBAUD", 2, Kind::Number, "1200", 45, 19200},
      {"HEADERLN", 2, Kind::Switch, "OFF"},
      {"HID", 2, Kind::Switch, "OFF"},
      {"LCOK", 3, Kind::Switch, "ON"},
      {"LCSTREAM", 3, Kind::Switch, "ON"},
      {"LFADD", 2, Kind::Switch, "OFF"},
      {"MALL", 3, Kind::Switch, "ON"},
      {"MAXFRAME", 3, Kind::Number, "4", 1, 7},
      {"MCOM", 4, Kind::Switch, "OFF"},
      {"MCON", 4, Kind::Switch, "OFF"},
      {"MDIGI", 3, Kind::Switch, "OFF"},
      {"MFILTER", 2, Kind::Text, ""},
      {"MHCLEAR", 3, Kind::MHClear},
      {"MHEARD", 2, Kind::MHeard},
      {"MONITOR", 1, Kind::Monitor, "ON", 0, 6},
      {"MPROTO", 2, Kind::Switch, "OFF"},
      {"MRPT", 2, Kind::Switch, "ON"},
      {"MSTAMP", 2, Kind::Switch, "OFF"},
      {"MXMIT", 2, Kind::Switch, "OFF"},
      {"MYALIAS", 3, Kind::MyAlias},
      {"MYCALL", 2, Kind::MyCall},
      {"NEWMODE", 2, Kind::Switch, "OFF"},
      {"NOMODE", 2, Kind::Switch, "OFF"},
      {"NUCR", 3, Kind::Switch, "OFF"},
      {"NULF", 4, Kind::Switch, "OFF"},
      {"NULLS", 4, Kind::Number, "0", 0, 30},
      {"PACKET", 6, Kind::Packet},
      {"PACLEN", 1, Kind::Number, "128", 0, 255},
      {"PACTIME", 4, Kind::Timer, "AFTER 10", 0, 250},
      {"PARITY", 3, Kind::Number, "3", 0, 3},
      {"PASS", 4, Kind::Number, "22", 0, 127},
      {"PASSALL", 5, Kind::Switch, "OFF"},
      {"PERSIST", 2, Kind::Number, "63", 0, 255},
      {"REDISPLAY", 3, Kind::Number, "18", 0, 127},
      {"RESET", 4, Kind::Reset},
      {"RESPTIME", 4, Kind::Number, "5", 0, 250},
      {"RESTART", 4, Kind::Restart},
      {"RETRY", 3, Kind::Number, "10", 0, 15},
      {"SCREENLN", 2, Kind::Number, "80", 0, 255},
      {"SENDPAC", 2, Kind::Number, "13", 0, 127},
      {"SLOTTIME", 2, Kind::Number, "10", 0, 250},
      {"START", 3, Kind::Number, "17", 0, 127},
      {"STOP", 3, Kind::Number, "19", 0, 127},
      {"STREAMCALL", 7, Kind::Switch, "OFF"},
      {"STREAMDBL", 7, Kind::Switch, "OFF"},
      {"STREAMSW", 7, Kind::Number, "124", 0, 255},
      {"TRACE", 3, Kind::Switch, "OFF"},
      {"TRFLOW", 3, Kind::Switch, "OFF"},
      {"TRIES", 3, Kind::Number, "0", 0, 15},
      {"TXDELAY", 2, Kind::Number, "33", 0, 120},
      {"TXFLOW", 3, Kind::Switch, "OFF"},
      {"UNPROTO", 1, Kind::Unproto},
      {"USERS", 2, Kind::Number, "1", 0, 16},
      {"VHF", 1, Kind::Switch, "OFF"},
      {"XFLOW", 2, Kind::Switch, "ON"},
      {"XMITOK", 2, Kind::Switch, "ON"},
      {"XOFF", 3, Kind::Number, "19", 0, 127},
      {"XON", 3, Kind::Number, "17", 0, 127},
  };
  return table;
}

// The command a typed word names: the word is the start of the name and at least as long
// as its shortest abbreviation; "K" is CONVERSE.
const C* Lookup(std::string_view word) {
  std::string u = Upper(word);
  if (u == "K") u = "CONVERSE";
  for (auto& c : Table()) {
    std::string_view name = c.name;
    // The minimum is at least 1 in each row, so an empty word matches nothing.
    if (u.size() >= c.min && u.size() <= name.size() && name.compare(0, u.size(), u) == 0) return &c;
  }
  return nullptr;
}

// The kinds that hold a setting. Reset gives them defaults, DISPLAY lists them, and Setting and
// Query answer for them alone.
bool ValueKind(Kind k) {
  return k == Kind::Switch || k == Kind::Number || k == Kind::Monitor || k == Kind::Text || k == Kind::Choice ||
         k == Kind::Timer || k == Kind::MyCall || k == Kind::MyAlias || k == Kind::Unproto;
}

// "EVERY n" / "AFTER n" into the word and the count.
bool ParseTimer(std::string_view text, bool& every, long& n) {
  auto w = Words(text, false);
  if (w.size() != 2) return false;
  std::string mode = Upper(w[0]);
  // The test is whether the full word starts with what was typed, so "E 30" gives EVERY and 30.
  // Words leaves no empty words, so mode has at least one letter. The range of the count is left
  // to the caller.
  if (std::string_view("EVERY").starts_with(mode)) every = true;
  else if (std::string_view("AFTER").starts_with(mode)) every = false;
  else return false;
  auto v = ParseNumber(w[1]);
  if (!v) return false;
  n = *v;
  return true;
}

const char* kBanner = "TNC-2 simulator (tncsim)\r";

}  // namespace

Tnc::Tnc(std::string mycall) : defaultCall_(NormalCall(mycall)) {
  // Reset copies defaultCall_ into mycall_, so it needs a usable call before it runs.
  if (defaultCall_.empty()) defaultCall_ = "NOCALL";
  Reset();
}

void Tnc::Reset() {
  // flags_ is a copy of some of the values rewritten below, so it has to go with them.
  flags_.reset();
  values_.clear();
  for (auto& c : Table()) {
    if (c.kind == Kind::Choice) values_[c.Key()] = Words(c.def, false).front();
    else if (ValueKind(c.kind) && !values_.count(c.Key())) values_[c.Key()] = c.def;
  }
  mycall_ = defaultCall_;
  unprotoDest_ = "CQ";
  unprotoPath_.clear();
  aliases_.clear();
  converse_ = false;
  amtor_ = amtorImmediate_ = false;
  amtorText_.clear();
  lastBeacon_ = lastActivity_ = 0;
  beaconSinceActivity_ = false;
  heardList_.clear();
}

// Anything but "OFF" and "0" counts as on, so MONITOR works both as a switch and as a level. A
// setting that is not there is off.
bool Tnc::On(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second != "OFF" && it->second != "0";
}

long Tnc::Number(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : std::atol(it->second.c_str());
}

// Heard and Emit need these switches for each frame, so they are looked up once and kept until
// Reset or Set drops them. Code that writes values_ elsewhere must drop flags_ too, or the old
// switches stay in force. The initializers go by position and have to keep the order of the fields
// in Flags.
const Tnc::Flags& Tnc::flags() const {
  if (!flags_)
    flags_ = Flags{On("MONITOR"), On("MRPT"), On("HEADERLN"), On("MSTAMP"), On("DAYUSA"), On("FLOW"), On("AUTOLF")};
  return *flags_;
}

// Must run once over a text: it does not look for a line feed that is already there, so a second
// pass would turn CR LF into CR LF LF. For this reason EndLine returns its text and Emit holds its
// text with bare CRs.
std::string Tnc::LineEnds(std::string text) const {
  if (!flags().autolf) return text;
  std::string s;
  for (char c : text) {
    s += c;
    if (c == '\r') s += '\n';
  }
  return s;
}

// With FLOW on, text that arrives while a line is being typed is put in held_ so that it does not
// break into that line. EndLine and the command character release it.
void Tnc::Emit(Output& out, std::string text) {
  if (flags().flow && !line_.empty()) {
    // A piece that does not fit is dropped whole, so the held text has no half lines.
    if (held_.size() + text.size() <= kMaxHeld) held_ += text;
  } else if (out.toStation.empty()) {
    out.toStation = std::move(text);
  } else {
    out.toStation += text;
  }
}

Frame Tnc::UnprotoFrame(std::string info) const {
  Frame f{mycall_, unprotoDest_, {}, std::move(info)};
  for (auto& d : unprotoPath_) f.path.push_back({d, false});
  return f;
}

void Tnc::Transmit(Output& out, Frame f, Event::Kind kind, std::time_t now) {
  // The event is recorded before f is moved from, and whatever XMITOK says: with XMITOK off the
  // log still shows what would have been sent.
  out.events.push_back({kind, FormatHeader(f) + ":" + f.info});
  lastActivity_ = now;
  beaconSinceActivity_ = false;
  if (On("XMITOK")) out.transmit.push_back(std::move(f));
}

// Takes the station's bytes one at a time, so a line may arrive over several calls; what is
// unfinished stays in line_, passNext_ and amtorImmediate_. The order of the tests decides what a
// byte means: AMTOR text comes before line editing, and a quoted byte before the command
// character, so that PASS can put even that one into a line.
Output Tnc::Input(std::string_view bytes, std::time_t now) {
  Output out;
  const char command = static_cast<char>(Number("COMMAND"));
  for (char c : bytes) {
    if (amtorImmediate_) {
      // The character after Ctrl-C: T and E are AMTOR's transmit and end commands.
      amtorImmediate_ = false;
      if (c == 'T' || c == 't' || c == 'E' || c == 'e' || c == 'R' || c == 'r') {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out.events.push_back({Event::Kind::Control, std::string(1, u)});
        if (u == 'E' && !amtorText_.empty()) {
          out.events.push_back({Event::Kind::Amtor, amtorText_});
          amtorText_.clear();
        }
        // T, E and R lead back to converse mode. Another character falls through and is treated as
        // the start of ordinary command input. Typing "HI", Ctrl-C and E thus records the control
        // code, then "E", then the AMTOR text "HI".
        converse_ = true;
        continue;
      }
    }
    // Tested ahead of the editing keys, so backspace, CANLINE and PASS are plain text in AMTOR.
    if (amtor_ && converse_ && c != command) {
      amtorText_ += c;  // teleprinter text: line ends and all, sent when E ends it
      if (On("ECHO")) out.toStation += c;
    } else if (passNext_) {
      passNext_ = false;
      line_ += c;
      if (On("ECHO")) out.toStation += c;
    } else if (c == command) {
      out.events.push_back({Event::Kind::Control, std::string(1, c)});
      line_.clear();
      // Has to be worked out before converse_ is cleared on the next line.
      amtorImmediate_ = amtor_ && converse_;
      converse_ = false;
      // Held text goes out ahead of the prompt, so that "cmd:" is the last thing on the screen.
      out.toStation += "\r" + held_ + "cmd:";
      held_.clear();
    } else if (c == '\r') {
      out.Append(EndLine(now));
    } else if (c == '\n' || c == '\0') {
      // Line feeds after the carriage return, and NULs, carry nothing.
    } else if (c == 8 || c == 127) {
      // With nothing typed there is no echo either, so a backspace cannot eat into the prompt.
      if (!line_.empty()) {
        line_.pop_back();
        if (On("ECHO")) out.toStation += On("BKONDEL") ? "\b \b" : "\b";
      }
    } else if (c == static_cast<char>(Number("CANLINE"))) {
      line_.clear();
      if (On("ECHO")) out.toStation += "\\\r";
    } else if (c == static_cast<char>(Number("PASS"))) {
      passNext_ = true;
    } else {
      line_ += c;
      if (On("ECHO")) out.toStation += c;
      if (converse_) {
        // A converse line as long as PACLEN goes out without waiting for its CR.
        long paclen = Number("PACLEN");
        // Works on a copy because the switch is still in line_ and will be read again with the
        // next character. stream_ takes it over when the text is really sent.
        std::string stream = stream_;
        std::string_view text = StripStreams(line_, stream);
        // PACLEN 0 stands for 256, and a port switch does not count towards the length. With
        // PACLEN 128 the 128th character of text sends the packet; a CR straight after it finds an
        // empty line and sends nothing more.
        if (text.size() >= static_cast<size_t>(paclen == 0 ? 256 : paclen)) {
          stream_ = stream;
          Transmit(out, UnprotoFrame(std::string(text)), Event::Kind::Converse, now);
          line_.clear();
        }
      }
    }
  }
  // Done once for the whole call, after echo, replies and released text have been joined.
  out.toStation = LineEnds(out.toStation);
  return out;
}

Output Tnc::EndLine(std::time_t now) {
  Output out;
  std::string raw = line_;
  // Emptied before the line is acted on; from here on Emit no longer sees a line being typed.
  line_.clear();
  if (converse_) {
    if (On("ECHO")) out.toStation += "\r";
    out.toStation += held_;
    held_.clear();
    std::string_view text = StripStreams(raw, stream_);
    // An empty line in converse mode sends no packet.
    if (!text.empty()) Transmit(out, UnprotoFrame(std::string(text)), Event::Kind::Converse, now);
    return out;
  }
  // The event keeps the line as typed, port switch included, while Execute gets it without.
  out.events.push_back({Event::Kind::Command, raw});
  out.toStation += "\r" + held_;
  held_.clear();
  std::string reply;
  Execute(StripStreams(raw, stream_), now, reply);
  out.toStation += reply;
  // CONVERSE and AMTOR have set converse_ by now, and in those modes there is no prompt.
  if (!converse_) out.toStation += "cmd:";
  return out;
}

void Tnc::Execute(std::string_view line, std::time_t now, std::string& reply) {
  line = Trim(line);
  if (line.empty()) return;
  auto space = line.find_first_of(" \t");
  std::string_view word = line.substr(0, space);
  // Blanks between word and arguments go here, so a text setting starts at its first real
  // character.
  std::string_view args = space == std::string_view::npos ? std::string_view() : TrimLeft(line.substr(space));
  const Command* c = Lookup(word);
  if (!c) {
    reply = "?EH\r";
    return;
  }
  switch (c->kind) {
    case Kind::Converse:
      converse_ = true;
      return;
    case Kind::Amtor:
      amtor_ = converse_ = true;
      return;
    case Kind::Packet:
      amtor_ = false;
      return;
    case Kind::Connect:
      if (Trim(args).empty()) reply = "Link state is: DISCONNECTED\r";
      else if (NormalCall(Words(args, true).front()).empty()) reply = "?bad\r";
      else reply = "*** retry count exceeded\r*** DISCONNECTED\r";  // nobody answers
      return;
    case Kind::Disconnect:
      return;  // no link is ever up
    case Kind::Display:
      // Goes through the table in its order and takes the lines from Show, so the list reads like
      // the answers to single queries.
      for (auto& d : Table())
        if (ValueKind(d.kind) && !d.key) reply += Show(d) + "\r";  // a shared setting once
      return;
    case Kind::MHeard:
      for (auto& [call, via] : heardList_) reply += call + (via ? "*" : "") + "\r";
      return;
    case Kind::MHClear:
      heardList_.clear();
      return;
    case Kind::Reset:
      Reset();
      reply = kBanner;
      return;
    case Kind::Restart:
      // Settings, call and heard list stay as they are, unlike with RESET.
      converse_ = false;
      reply = kBanner;
      return;
    default:
      break;
  }
  // A setting named without a value is a question. This is why clearing a text or the alias list
  // needs the "%" that Set looks for.
  if (Trim(args).empty()) {
    reply = Show(*c) + "\r";
  } else if (!Set(*c, args, now)) {
    reply = "?bad\r";
  }
}

// Gives the name, one blank and the value, or the bare name when the value is empty. Setting cuts
// the name off again and depends on this form. Call, aliases and UNPROTO live in members of their
// own, so they are not read from values_.
std::string Tnc::Show(const Command& c) const {
  std::string name = c.name;
  switch (c.kind) {
    case Kind::MyCall:
      return name + " " + mycall_;
    case Kind::MyAlias: {
      std::string s = name;
      for (size_t i = 0; i < aliases_.size(); ++i) s += (i ? "/" : " ") + aliases_[i];
      return s;
    }
    case Kind::Unproto: {
      std::string s = name + " " + unprotoDest_;
      // The first hop is introduced by VIA and the others by commas: "UNPROTO CQ VIA RELAY,WIDE".
      for (size_t i = 0; i < unprotoPath_.size(); ++i) s += (i ? "," : " VIA ") + unprotoPath_[i];
      return s;
    }
    default: {
      auto it = values_.find(c.Key());
      std::string v = it == values_.end() ? "" : it->second;
      return v.empty() ? name : name + " " + v;
    }
  }
}

// Returns false for arguments it cannot use, and the old setting then stands: each case checks its
// whole input before it stores anything. Execute turns false into "?bad".
bool Tnc::Set(const Command& c, std::string_view args, std::time_t now) {
  flags_.reset();
  // Goes by Key, so ALFDISP writes the AUTOLF entry.
  std::string& value = values_[c.Key()];
  switch (c.kind) {
    case Kind::Switch: {
      auto v = ParseSwitch(args);
      if (!v) return false;
      value = *v ? "ON" : "OFF";
      return true;
    }
    case Kind::Number: {
      auto v = ParseNumber(args);
      if (!v || *v < c.lo || *v > c.hi) return false;
      value = std::to_string(*v);
      return true;
    }
    case Kind::Monitor: {
      if (auto v = ParseSwitch(args)) {
        value = *v ? "ON" : "OFF";
        return true;
      }
      auto n = ParseNumber(args);
      if (!n || *n < c.lo || *n > c.hi) return false;
      // Stored as a decimal even when typed in hexadecimal. Level 0 reads as off in On, and 1 to 6
      // as on.
      value = std::to_string(*n);
      return true;
    }
    case Kind::Text:
      value = Trim(args) == "%" ? "" : std::string(args);
      return true;
    case Kind::Choice: {
      std::string u = Upper(Trim(args));
      for (auto& option : Words(c.def, false))
        if (option.starts_with(u)) {
          value = option;
          return true;
        }
      return false;
    }
    case Kind::Timer: {
      bool every = true;
      long n = 0;
      if (!ParseTimer(args, every, n) || n < c.lo || n > c.hi) return false;
      value = std::string(every ? "EVERY " : "AFTER ") + std::to_string(n);
      if (c.Key() == "BEACON") {
        // Counting starts at the command, so the first beacon comes a full interval later and not
        // at once.
        lastBeacon_ = now;
        beaconSinceActivity_ = false;
      }
      return true;
    }
    case Kind::MyCall: {
      auto w = Words(args, false);
      std::string call = w.size() == 1 ? NormalCall(w[0]) : "";
      if (call.empty()) return false;
      mycall_ = call;
      return true;
    }
    case Kind::MyAlias: {
      // Several aliases separated by "/" (ECHO/RELAY) as dual-port units take them.
      if (Trim(args) == "%") {
        aliases_.clear();
        return true;
      }
      std::string list(Trim(args));
      // With the slashes turned into commas, Words can split both forms of the list.
      std::replace(list.begin(), list.end(), '/', ',');
      std::vector<std::string> aliases;
      for (auto& w : Words(list, true)) {
        std::string call = NormalCall(w);
        if (call.empty()) return false;
        aliases.push_back(call);
      }
      if (aliases.empty() || aliases.size() > 4) return false;
      // Replaced after the last alias has passed, so one bad call leaves the old list whole.
      aliases_ = aliases;
      return true;
    }
    case Kind::Unproto: {
      auto w = Words(args, true);
      std::string dest = NormalCall(w[0]);
      if (dest.empty()) return false;
      std::vector<std::string> path;
      if (w.size() > 1) {
        std::string via = Upper(w[1]);
        // VIA needs at least one hop after it. The words less destination and VIA are the hops:
        // "CQ VIA RELAY WIDE" has four words and so two hops.
        if ((via != "V" && via != "VIA") || w.size() < 3 || w.size() - 2 > kMaxPath) return false;
        for (size_t i = 2; i < w.size(); ++i) {
          std::string call = NormalCall(w[i]);
          if (call.empty()) return false;
          path.push_back(call);
        }
      }
      unprotoDest_ = dest;
      unprotoPath_ = path;
      return true;
    }
    default:
      return false;
  }
}

// Notes the station and the activity whether or not MONITOR is on; the switch decides just about
// the printed line.
Output Tnc::Heard(const Frame& f, std::time_t now) {
  Output out;
  lastActivity_ = now;
  beaconSinceActivity_ = false;
  bool via = LastRepeated(f) >= 0;
  // The station moves to the front of the list (a new one in, the oldest out when full).
  auto it = std::find_if(heardList_.begin(), heardList_.end(), [&](auto& e) { return e.first == f.source; });
  if (it == heardList_.end()) {
    if (heardList_.size() < kMaxHeard) heardList_.emplace_back();
    // Fetched again because emplace_back invalidates iterators. It is the new blank entry, or in a
    // full list the oldest one, which is overwritten.
    it = heardList_.end() - 1;
    it->first = f.source;
  }
  // Moves the entry to the front and the ones before it back by one: A, B, C becomes C, A, B when
  // C is heard.
  std::rotate(heardList_.begin(), it, it + 1);
  heardList_.front().second = via;
  const Flags& m = flags();
  if (!m.monitor) return out;
  MonitorStyle style{m.mrpt, m.headerln, ""};
  if (m.mstamp) {
    std::tm t{};
    // The stamp is in UTC, whatever time zone the computer is set to.
    gmtime_r(&now, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, m.dayusa ? "%m/%d/%y %H:%M:%S" : "%d/%m/%y %H:%M:%S", &t);
    style.stamp = buf;
  }
  Emit(out, FormatMonitored(f, style));
  // Touches what goes out now. A line that Emit held back gets its line feeds when Input releases
  // it.
  if (m.autolf) out.toStation = LineEnds(std::move(out.toStation));
  return out;
}

Output Tnc::Print(std::string_view text) {
  Output out;
  Emit(out, std::string(text) + "\r");
  out.toStation = LineEnds(out.toStation);
  return out;
}

// The time the next beacon is due, or nothing while BTEXT is empty or the count is 0. The count is
// in tens of seconds. EVERY 6 is due 60 seconds after the last beacon. AFTER 6 waits for 60
// seconds of quiet: set at 1000 with a frame heard at 1030, it is due at 1090.
std::optional<std::time_t> Tnc::NextTimer() const {
  bool every = true;
  long n = 0;
  auto it = values_.find("BEACON");
  auto bt = values_.find("BTEXT");
  if (it == values_.end() || bt == values_.end() || bt->second.empty() || !ParseTimer(it->second, every, n) || n == 0)
    return std::nullopt;
  if (every) return lastBeacon_ + n * 10;
  // AFTER sends one beacon per quiet spell; Heard and Transmit clear the flag and so start the
  // next.
  if (beaconSinceActivity_) return std::nullopt;
  return std::max(lastBeacon_, lastActivity_) + n * 10;
}

Output Tnc::Tick(std::time_t now) {
  Output out;
  auto due = NextTimer();
  // Checks the time itself, so it may be called at any moment and sends one beacon at most.
  if (!due || now < *due) return out;
  Transmit(out, UnprotoFrame(values_["BTEXT"]), Event::Kind::Beacon, now);
  // Set to the present and not to the due time, so intervals missed during a long pause are not
  // made up.
  lastBeacon_ = now;
  // Must follow Transmit, which clears this flag as for other traffic; the other way round, AFTER
  // would go on repeating its beacon.
  beaconSinceActivity_ = true;
  return out;
}

// Gives the full name for an abbreviation, "CONNECT" for "C", and an empty string for an unknown
// word.
std::string Tnc::Resolve(std::string_view word) {
  const Command* c = Lookup(word);
  return c ? c->name : "";
}

std::vector<std::string> Tnc::Commands() {
  std::vector<std::string> names;
  for (auto& c : Table()) names.push_back(c.name);
  return names;
}

std::string Tnc::Setting(std::string_view name) const {
  const Command* c = Lookup(name);
  if (!c || !ValueKind(c->kind)) return "";
  std::string shown = Show(*c);
  std::string n = c->name;
  // "TXDELAY 33" is cut after the seven letters and the blank, leaving "33". The length test
  // matters for an empty value: Show then gives the bare name, and substr would throw for a start
  // beyond its end.
  return shown.size() > n.size() ? shown.substr(n.size() + 1) : "";
}

// The line DISPLAY would show for the setting, name included; empty for unknown words and for
// commands that hold no value.
std::string Tnc::Query(std::string_view name) const {
  const Command* c = Lookup(name);
  return c && ValueKind(c->kind) ? Show(*c) : "";
}

}  // namespace zova::link
