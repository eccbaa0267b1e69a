// The command interpreter of a TAPR TNC-2-type packet TNC, without any I/O: tncsim and the
// KISS port feed it the bytes the station wrote and get back the bytes the TNC prints and the UI
// frames it transmits. Also the monitored-line format, the frame form used between
// simulated stations, and the digipeater rule.
#pragma once

#include <ctime>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zova::link {

// One digipeater of a frame's path; repeated is the "has been repeated" bit.
struct Hop {
  std::string call;
  bool repeated = false;
  bool operator==(const Hop&) const = default;
};

// An unconnected (UI) frame.
struct Frame {
  std::string source;
  std::string dest;
  std::vector<Hop> path;
  std::string info;
  bool operator==(const Frame&) const = default;
};

// Upper-cased callsign with its "-0" dropped, or "" when text is not a callsign (1 to 6
// letters and digits, optionally "-" and an SSID of 0..15).
std::string NormalCall(std::string_view text);

// Header as a TNC-2 prints it: "SRC>DEST,DIGI1,DIGI2*,DIGI3", the "*" after the last
// digipeater that has repeated the frame; without the path when showPath is false.
std::string FormatHeader(const Frame& f, bool showPath = true);

struct MonitorStyle {
  bool showPath = true;     // MRPT
  bool headerLine = false;  // HEADERLN: header on a line of its own, the text below it
  std::string stamp;        // MSTAMP: time stamp text put after the header, "" for none
};

// A heard frame as printed with MONITOR on: "SRC>DEST,DIGI1*,DIGI2:info\r".
std::string FormatMonitored(const Frame& f, const MonitorStyle& style = {});

// The form frames travel in between simulated stations: the monitored form with a "*" on
// every repeated hop, so the bits survive. Decode returns nothing for a malformed text.
std::string EncodeFrame(const Frame& f);
std::optional<Frame> DecodeFrame(std::string_view text);

// The digipeater rule for one heard frame: when the next hop that has not repeated it is
// mycall or one of the aliases, the repeated frame has that hop replaced by mycall and
// marked repeated. A WIDEn-N hop (N 1..7), when "WIDE" is an alias, is decremented with
// mycall inserted before it as repeated; at N = 0 the WIDEn hop itself is marked used.
// Returns nothing when the frame does not route through this digipeater.
std::optional<Frame> Digipeat(const Frame& heard, std::string_view mycall, const std::vector<std::string>& aliases);

// A digipeater with duplicate suppression: the same source, destination and text is
// repeated at most once in 30 seconds, so digipeaters that hear each other do not loop.
class Digipeater {
 public:
  Digipeater(std::string call, std::vector<std::string> aliases);
  std::optional<Frame> Repeat(const Frame& heard, std::time_t now);
  const std::string& call() const { return call_; }

 private:
  std::string call_;
  std::vector<std::string> aliases_;
  std::deque<std::pair<std::time_t, std::string>> recent_;
};

// What the station did, for the program's log.
struct Event {
  enum class Kind { Control, Command, Converse, Beacon, Amtor, Kiss };
  Kind kind;
  // "^C"; the command line; the transmitted frame in monitored form; an AMTOR
  // transmission's whole text; a KISS parameter or a bad KISS frame ("TXDELAY 30")
  std::string text;
};

// Control characters as ^X (DEL as ^?), everything else as it is.
std::string EscapeControls(std::string_view text);
// One log line without its line feed: "ctl\t^C", "cmd\tMYCALL KB1ABC", "conv\tA>B,C:text",
// "bcn\tA>B:text", "amtor\t^MZOVA DE ...", "kiss\tTXDELAY 30".
std::string LogLine(const Event& e);

// Everything one call to the TNC produced.
struct Output {
  std::string toStation;       // bytes for the terminal port
  std::vector<Frame> transmit;  // frames put on the air
  std::vector<Event> events;
  void Append(Output&& o);
};

class Tnc {
 public:
  explicit Tnc(std::string mycall = "NOCALL");

  // Bytes the station wrote to the terminal port.
  Output Input(std::string_view bytes, std::time_t now);
  // A frame heard on the radio channel.
  Output Heard(const Frame& f, std::time_t now);
  // A line the TNC prints as it stands (a monitored line given as text), with its CR.
  Output Print(std::string_view text);
  // Timed work (the beacon); call it at NextTimer() or later.
  Output Tick(std::time_t now);
  std::optional<std::time_t> NextTimer() const;

  bool converse() const { return converse_; }
  bool amtor() const { return amtor_; }
  // AMTOR mode, as the AMTOR command sets it (the TNC stays in command mode until CONV).
  void EnterAmtor() { amtor_ = true; }
  const std::string& mycall() const { return mycall_; }
  const std::string& unprotoDest() const { return unprotoDest_; }
  const std::vector<std::string>& unprotoPath() const { return unprotoPath_; }
  const std::vector<std::string>& aliases() const { return aliases_; }
  // The port switch of the last "~x" or "|x" line prefix ("" before any).
  const std::string& stream() const { return stream_; }
  // The value of a setting as the TNC shows it ("ON", "OFF", "50", ...); "" when unknown.
  std::string Setting(std::string_view name) const;
  // The reply to a query of the named command, as printed: "UNPROTO ZOVA VIA RELAY".
  std::string Query(std::string_view name) const;

  // The full name of the command a typed word stands for ("UN" -> "UNPROTO", "K" ->
  // "CONVERSE"), "" when it names none; and every command's full name.
  static std::string Resolve(std::string_view word);
  static std::vector<std::string> Commands();

  struct Command;  // one entry of the command table

 private:
  void Reset();
  Output EndLine(std::time_t now);
  void Execute(std::string_view line, std::time_t now, std::string& reply);
  std::string Show(const Command& c) const;
  bool Set(const Command& c, std::string_view args, std::time_t now);
  void Emit(Output& out, std::string text);  // monitored text, held while the station types
  Frame UnprotoFrame(std::string info) const;
  void Transmit(Output& out, Frame f, Event::Kind kind, std::time_t now);
  std::string LineEnds(std::string text) const;
  bool On(const std::string& key) const;
  long Number(const std::string& key) const;
  // The switches every heard frame consults, read from the settings once after a change.
  struct Flags {
    bool monitor, mrpt, headerln, mstamp, dayusa, flow, autolf;
  };
  const Flags& flags() const;

  std::string defaultCall_;
  std::string mycall_;
  std::string unprotoDest_ = "CQ";
  std::vector<std::string> unprotoPath_;
  std::vector<std::string> aliases_;
  std::map<std::string, std::string> values_;  // the other settings, by full name
  mutable std::optional<Flags> flags_;
  std::time_t lastBeacon_ = 0, lastActivity_ = 0;
  bool beaconSinceActivity_ = false;

  bool converse_ = false;
  // AMTOR (the multimode TNC's teleprinter mode, entered with AMTOR, left with PACKET):
  // converse text is collected with its line ends into one transmission, which Ctrl-C E
  // ends; Ctrl-C T keys the transmitter. Any other character after Ctrl-C starts a
  // command line as in packet mode.
  bool amtor_ = false, amtorImmediate_ = false;
  std::string amtorText_;
  std::string line_;
  bool passNext_ = false;
  std::string stream_;
  std::string held_;  // monitored output held back while a line is being typed (FLOW)
  std::vector<std::pair<std::string, bool>> heardList_;  // MHEARD: call, via a digipeater
};

}  // namespace zova::link
