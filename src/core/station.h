// The station: one object that owns every table, setting and piece of state of the
// program, created once at start-up and never resized. Subsystems keep their state in the
// plain structs below and operate on it through free functions that take Station&.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/basic.h"
#include "core/record.h"
#include "core/tables.h"
#include "platform/platform.h"

namespace zova {

inline constexpr const char* kVersion = "7.2b";

// Settings read from and written to the configuration file, with their defaults.
struct Settings {
  std::string cfgExt = "ZOV";          // configuration file extension
  bool loadBackupAtStart = false;      // "/B" on the command line
  std::string mapList = "MAPLIST.USA";
  // TNC port (line 4-6)
  std::string tncPort = "COM1:";       // "COM1:".."COM4:" or "NONE"
  std::string tncKind = "TNC";
  bool aeaTnc = false, kamTnc = false;
  bool tncPortOn = true;
  std::string tncBaud = "9600";
  bool posDevice = false;              // position-device flag of the scheduler
  // Second port (lines 11-18)
  bool gpsPort2 = false;               // GPS or LORAN set on the second port
  std::string port2 = "NONE";
  bool gpsOnTnc = false, hsp = false;
  std::string port2Baud = "4800";
  bool wxStation = false;
  int rainRes = 0;
  int dfUnit = 0;                      // 0 none, -1 present, 99 Doppler Systems
  bool dfsp = false;                   // the DF unit signals through the TNC port's DSR line
  int dfRate = 0;                      // DF samples expected per reading period, 0 = the default
  static constexpr int kDefaultDfRate = 3;
  bool klynas = false, otherDevice = false;
  bool mouse = false;
  double devPeriod = 30;               // device screen refresh period (FixPer)
  bool dgps = false, arnav = false;
  bool streetLog = false;
  bool port2Off = false;               // the "OFF" toggle
  bool spm = false;
  // Time (line 20)
  int timeZone = -5;
  bool zuluClock = false;
  bool otherBcns = false;              // Other/BCNS filter accepts other packets
  bool beepsOff = false;
  bool screenSaver = false;
  int morseWpm = 15;
  bool morseFreq = false;
  int dxBand = 0;
  double magVar = 0, groundLevel = 0;
  std::array<double, 6> wxLimits{999, -99, 99, 99, 0, 1024};
  std::string DigiAlias = "RELAY";
  std::array<std::string, 13> altPaths;  // 1..12
  float ownLat = 0, ownLon = 0;          // own position in degrees as last entered
  std::string QueryText = "?ZOVA?";
  std::string ssidSyms = "aBfbYX's>SOjRkv";  // symbols chosen by a callsign's SSID 1..15
};

// Operating modes (MODES and CONTROLS menus).
struct Modes {
  bool AmtorMode = false, GridMode = false, SpaceMode = false, MscatMode = false;
  bool DxMode = false, AltNet = false, IgnoreMode = false, GameMode = false;
  bool HfBand = false, CycleOn = false;
  int NetRole = 0;  // -1 slave, 0 normal, 1 master
  bool uplinks = true, deadReckoning = false, morseOn = false, logging = false;
  bool fade = true, fineFilter = false, directFilter = false, hfGate = false, junk = false;
  bool twoPort = false;
  bool GridRx = false;
  bool netcon = false;      // NETCON: this station controls every position
  bool gpsPolling = true;   // polling of a GPS/LORAN set is on
};

// The map view and projection state.
struct ViewState {
  float CenLat = 0, CenLon = 0, Range = 8192;
  float Scale = 10000.0f / 8192, XFac = 1.3714286f, YFac = 1, YCen = 175, RowPx = 14;
  float cosLat = 1;
  float CurLat = 0, CurLon = 0;
  float CurX = -100, CurY = -100;
  bool TiltView = false, Metric = false;
  bool cursorActive = false;             // the cursor readout waits for the keys to pause
  double cursorDrawnAt = 0;              // when the cursor was last drawn
  double keyAt = -1e9;                   // when the dispatcher last took a key
  bool cursorOff = false;                // the cursor image was taken off for the zoom bar
  bool zoomBar = false;                  // the pointer's zoom bar is up
  float zoomLat = 0, zoomLon = 0;        // where the cursor was when the bar opened
  bool mouseFlush = false;               // drop what waits on the pointer's port first
  int clickRow = 0;                      // the text row of the window click PendKey's Enter is
                                         // (on a page other than the map), 0 for none
  struct Stored { float lat = 0, lon = 0, range = 0; };
  Stored HomeView;
  std::array<Stored, 10> ViewMem;        // 1, 3, 5, 7, 9
  bool listDefaultView = false;          // the map list's untouched default is in use
  bool viewFromListDefaults = false;     // the start view came from the map list
  platform::Image CursorImg;
};

// The map list and the loaded map slots.
struct MapTable {
  static constexpr int kListBound = 170;  // map-list entries 1..170
  static constexpr int kMaxRecords = 3000;  // vector records 1..3000 per slot
  static constexpr int kMaxLabels = 200;    // label points per slot
  struct Entry { std::string name; float lat = 0, lon = 0, rng = 0; };
  std::array<Entry, kListBound + 1> maps;  // 1..170
  int MapCount = 0;
  float listLat = 0, listLon = 0, listRange = 0;
  struct Slot {
    std::string name;
    float originLat = 0, originLon = 0, S = 1;
    float uses = 0;
    int points = 0, labels = 0;
    std::array<int16_t, kMaxRecords + 1> a{}, b{};
    struct Label { std::string name; float lat = 0, lon = 0, minRange = 0; };
    std::array<Label, kMaxLabels> label;
  };
  std::array<Slot, 4> slot;
  int CurSlot = 0, NextSlot = 0;
  bool everLoaded = false;
  // The list entry on view and the one that fitted before it (Altmap swaps the two); a
  // redraw after Altmap keeps the choice instead of making a new one.
  int chosen = 1, altChosen = 1;
  bool keepChoice = false;
  int LockSlot = -1;    // the slot every redraw draws while the map is locked, -1 = unlocked
  int RedrawKind = 0;   // 0 full, 1 overlay (no clearing, no vectors), 2 alternate map drawn over
  // FEATURES flags: what a redraw draws (calls and headings are read by the unit drawing;
  // the tint is the symbol state's tinted flag).
  struct Features {
    bool all = true, borders = true, calls = true, dim = false, headings = true;
    bool labels = true, roads = true, water = true, m = true;
  } feat;
  // The borders display of every listed map (Brdrs, Hrchry; F3 and F4 move the threshold).
  bool bordersShown = false, hierarchy = false;
  float BrdrThreshold = 0;
};

// Transmission state (scheduler and path).
struct TxState {
  double BcnNext = 0, BcnPer = 120, PosNext = 0, PosPer = 30, ObjNext = 0, MsgNext = 0;
  double MaxPer = 1200, MovePer = 540;
  double LastPass = 0;
  double LastXmtCmd = -1e9;  // no XMT command yet: long ago, whatever the time of day
  bool XmitOn = true, XmitNow = false;
  std::string UnPath = " VIA RELAY", UnCmd = "UN ", TncPath, WantPath;
  double LastSend = 0;      // clock time of the last line sent to the TNC
  std::string AltBcnPath;   // the alternate beacon/position path kept by OPS-DIGI "A"
  std::string LastPosit, TncCmd;
  int QueryCount = 0;
  double beamHeadingAt = 0; // clock time an own DF beam heading was entered, 0 = none
  // Scheduler details.
  double ObjPause = 1;      // object pause factor: 2 on HF, 1 on VHF
  bool objectsSeen = false; // an own object took part in the last pass (countdown " O")
  int CycleIdx = 0;
  double CyclePer = 60, cycleAt = 0;
  std::string DelayedCmd;   // a TNC command line to send 30 s after DelayedCmdAt
  double DelayedCmdAt = 0;
  double fadeOffAt = 0;     // fading of old stations was switched off then
  bool spaceDisarmed = false;
  double spaceDisarmedAt = 0;
  double satHeardAt = 0;    // the satellite facility last heard, 0 = cleared
  int mscatDuty = 33;       // meteor-scatter duty cycle in percent
  bool NmeaLog = false;     // the NMEA log is open (shown in the mode word)
  double firstTickAt = -1;  // the screen saver counts from here until the first key
  int uplinkSerial = 0;     // running number of the Up-my and Save-my names
  int gameMoves = 0, gameHisMoves = 0;
  double IndicationAt = -1; // the last "Sending to TNC" indication (digipeat watch), -1 = none
};

// Start-up, main loop and error-trap state.
struct CoreState {
  std::string Display = "VGA";
  int ScrRows = 25, Rows43Ok = 25;
  bool TwoPages = false, MonoCga = false;
  float VScale = 1;
  int LastErr = 0, ErrCount = 0;
  std::string FileName;
  std::string FileReason;  // why the last file operation failed, in the system's words
  std::string LastKey, LastCmd = "L", PendKey;
  std::string windowTitle;  // what the window's title bar was last given
  double tickAt = -1e9;     // stored time of the last periodic tick
  double lastFix = -1e9, lastStreet = -1e9, lastDevRead = -1e9;
  double hspSince = 0;      // the shared line was last switched to the GPS
  bool fixTaken = false;    // the NMEA poll took a fix
  bool heldNmea = false;
  double heldNmeaAt = 0;
  int heldNmeaIdx = -1;
  Rec80 heldNmeaRec;
  std::array<double, 6> work{};  // working numbers a, I, J, K, fdx, LDx for the error dump
  std::array<double, 4> coords{};  // X, Y, X1, Y1
  int tncCom = 0;           // COM number of the TNC port, 0 when none is open
  int port2Com = 0;         // COM number of the second port, 0 when none is open
  long tncConnections = -1; // the TNC port's Connections() at its last initialisation, -1 before any
  bool configLoaded = false;
  bool firstSetupRan = false;
  bool quit = false;
  bool qrt = false;         // QrtFlag: the own mobile is parked
};

// The receive path: the line being taken apart, its disposition, and the small monitors of
// the channel.
struct RxState {
  std::string rxPend;                   // TNC characters not yet forming a line
  std::string rxLine;                   // the line being processed, as the error dump shows it (A$)
  std::string RxTag = "    ";           // the disposition of the last line, shown on the bottom line
  std::array<std::string, 13> ViewBuf;  // the last received lines, a ring
  int ViewPos = 0;                      // slot the next line goes to
  int PktCount = 0;                     // packets since the last channel-load estimate
  double LoadStart = 0;                 // start of the current load measuring interval
  double OwnHeardAt = -1;               // own callsign last heard as a source
  bool spaceConfirmed = false;          // Space mode: own packet seen digipeated
  double spaceConfirmedAt = 0;
  double watchedAt = -1;                // Space mode: the watched station last heard
  double lastPingAlert = -1e9;
  std::string lastIdent;                // the last "!ZOVA1<" identification string
  int Ln2Idx = -1;                      // P-List entry of a second NMEA unit, -1 = none
  double lineAt = -1e9;                 // when the last line came from the TNC
};

// The page on view: the map, a list page, a message page, help, or a screen of its own.
enum class Page {
  Other,       // "OTHR": start-up, set-up and menu screens
  Map,         // "MAP"
  Posits,      // "POSITS"
  PositsJust,  // "POSITS-J": POSITS restricted by the SHOW JUST filter
  Latest,      // "LSL": LATEST
  HeardLog,    // "LSH": HEARD LOG
  Digis,       // "LSD": digipeaters (and the DX message list)
  AllBcns,     // "ALL": ALL BEACONS
  View,        // "VIEW": the packets as received
  Msgs,        // "MSGS"
  Mail,        // "MAIL"
  Bltns,       // "BLTNS": bulletins
  Help,        // "HELP"
  DigiPath,    // "DIGipath": the digipeater path screen
  Tlm,         // "TLM": telemetry
  None,        // "none": the replay draws on its own; no page keeps itself current
};

// The name each page has always had.
constexpr std::string_view PageName(Page p) {
  switch (p) {
    case Page::Other: return "OTHR";
    case Page::Map: return "MAP";
    case Page::Posits: return "POSITS";
    case Page::PositsJust: return "POSITS-J";
    case Page::Latest: return "LSL";
    case Page::HeardLog: return "LSH";
    case Page::Digis: return "LSD";
    case Page::AllBcns: return "ALL";
    case Page::View: return "VIEW";
    case Page::Msgs: return "MSGS";
    case Page::Mail: return "MAIL";
    case Page::Bltns: return "BLTNS";
    case Page::Help: return "HELP";
    case Page::DigiPath: return "DIGipath";
    case Page::Tlm: return "TLM";
    case Page::None: return "none";
  }
  return "";
}

// The list pages: where each one starts, and what the page on view shows.
struct ListPages {
  zova::Page Page = zova::Page::Other;  // the page on view
  int listFirst = 0;     // LATEST, HEARD LOG and digipeater pages share it
  int positsFirst = 0;   // POSITS page
  int allFirst = 0;      // ALL BEACONS page
  int dxMsgFirst = 0;    // DX message list
  int firstShown = 0, lastShown = -1;  // record indexes on the page on view
  bool fullLines = false;              // LATEST with full-length lines (">")
  // The selected row of a list page, counted as the hook commands count it: the text row
  // above the line (the first listed line, on row 6, is row 5); 0 when none is selected.
  int listRow = 0;
  // The page, and the first line shown on it, that listRow belongs to.
  zova::Page listRowPage = zova::Page::Other;
  int listRowFirst = -1;
  bool RowBelongsHere() const { return listRowPage == Page && listRowFirst == firstShown; }
  void MarkRowHere() {
    listRowPage = Page;
    listRowFirst = firstShown;
  }
  int StepIdx = 0;                     // P-List entry the "+" and "-" keys reached
  float HookX = -100, HookY = -100;    // screen point of the last hook ring
};

// Messages. The MAIL ring (messages passing between other stations) also takes the
// hourly time marks.
struct MsgState {
  std::array<Rec80, 25> Mail;  // 0..24, lines 1..23 used as a ring
  int MailIdx = 0;             // ring position of the newest line (1..23), 0 = none yet
  // Incoming lines to this station: sender (9) + ":" + text; how many copies came again.
  std::array<std::string, 23> InMsg;  // 1..InCnt used
  std::array<int, 23> InDupes{};
  int InCnt = 0;
  // Outgoing lines: prefix (3) + addressee (9) + ":" + text + "{" + number, with the due
  // time and current retry interval of each.
  std::array<std::string, 11> OutMsg;  // 1..OutCnt used
  std::array<double, 11> MsgNextTx{}, MsgPer{};
  int OutCnt = 0;
  int MsgNum = 0;              // the last message number used (1..9)
  bool unacked = false;        // the last message pass found an unacknowledged line
  int target = -1;             // P-List entry chosen as the next message's addressee, -1 = none
  // Bulletins: 23 records kept in text order (place 24 is the work record).
  std::array<Rec80, 25> Bltn;
  int BltnCnt = 0;
  bool newBltn = false;        // a bulletin was stored since the bulletin page was last shown
  int bltnSeps = 0;            // blank separators the bulletin page printed last time
};

// Files: what the backup, log and history commands remember between uses.
struct FileState {
  std::string lastBackup;     // the last loaded backup's name (default of the next save)
  std::string bcnWrapMark;    // the beacon log's second-last line when it was last written
  bool bcnLogDue = false;     // the ALL BEACONS log is about to lose what was last written
};

// Symbol drawing: what the pictures take from the map's look.
struct SymbolState {
  bool tinted = false;  // the tinted map background is on: details of symbols go red (4)
};

// The unit drawing: the restricted map display (SHOW JUST, "#" and "*"), the PHG plot, the
// own course from the navigation input, and where the last unit and its course line went.
struct UnitDisplay {
  bool restricted = false;  // only entries the filter passes, marked entries (and all after "*")
  std::string filter;       // "" (marked only), "DoW", "DoM", "DoL" or one symbol code
  bool starMap = false;     // the last map command was "*": all drawn, only marked ones labelled
  enum PhgPlot { PhgOff, PhgAll, PhgDfsOnly, PhgStrength, PhgNoDfs };
  int phgMode = PhgOff;     // PhgDfsOnly: circles only for "DFS" groups; PhgNoDfs: none for them
  float navCourse = 0;      // own course from the navigation input, 0 = none
  float UnitX = 0, UnitY = 0, VecX = 0, VecY = 0;  // last unit point and its course line's end
};

// GPS and navigation input: the fix being put together from NMEA sentences (the held
// record itself is the core's heldNmea*), the GPS options and the pseudo-differential
// correction.
struct GpsState {
  Rec80 PrevGga;            // a held record displaced by a newer one before it was applied
  int PrevGgaIdx = -1;      // its P-List entry, -1 = none
  bool FixSeen = false;     // a GGA or GLL was taken in this cycle
  bool FixDone = false;     // a VTG or RMC completed the fix
  bool VtgDone = false;     // a VTG just completed the held record
  bool GgaOnly = false;     // every GGA is taken and shown; GLL, RMC and VTG are ignored
  bool TimeLock = false;    // set the clock's minutes and seconds from the next fix
  bool PdcMode = false;     // pseudo-differential correction
  float PdcErrLat = 0, PdcErrLon = 0;  // the smoothed correction in degrees
  std::string logName;      // the open NMEA log file
};

// Direction finding and the propagation plots: the DF unit's reading state, the typed
// report's repeats, the fade-point counters, what the PHG plot leaves out, and the CAP grid
// charts (read once from "SYSTEM\CAPGRID.dat").
struct DfState {
  std::string pending;       // a Doppler sample not yet ended by its line end
  bool resync = false;       // samples were discarded: the first line on is a fragment
  bool dsrLow = false;       // the TNC port's DSR line was low at the last look
  int burst = 0;             // own reports still to go out at the short interval
  int fadePass = 0;          // 0..25: pass letter "A".."Z"
  int fadePoint = 0;         // 1..9, then 0
  std::string fadeTime;      // the time bracket of the fade points of this configuration
  bool phgNoDfs = false;     // a DF-strength plot was drawn: PHG circles leave DFS groups out
  struct Chart {
    std::string id;          // three characters
    float north = 0, east = 0;  // degrees, east edge west positive
    int cols = 0, rows = 0;  // quarter-degree cells
  };
  static constexpr int kMaxCharts = 38;
  std::array<Chart, kMaxCharts> charts;
  int chartCount = 0;
  bool capLoaded = false;    // the chart file has been read (or found missing)
};

// Weather: the readout units, the weather station's rain history and its last reading, the
// place of the next-weather-station command, and the alarm waiting to sound. The alarm limits
// are settings (cfg.wxLimits: high and low temperature in F, rain in tenths, wind in MPH,
// range in miles, and a sixth value the configuration keeps).
struct WxState {
  bool WxMetric = false;          // readouts in KPH and Celsius (stored values stay MPH and F)
  // Rain counter readings (hundredths of an inch): RainMin 0..5 the ten-minute slots of the
  // hour, 7 the slot last written; RainHr 0..23 the hours, 26 the hour last written. 9 in
  // RainMin 7 starts both rings again with the next reading, as at start-up.
  std::array<long, 8> RainMin{0, 0, 0, 0, 0, 0, 0, 9};
  std::array<long, 27> RainHr{};
  std::string prevBlock;          // the weather station's previous block
  std::string portPend;           // weather station characters not yet forming a line
  std::string lastLine;           // its last complete line, converted at the next reading
  bool lineFresh = false;         // lastLine came after the last reading
  int nextIdx = 0;                // where the next-weather-station command goes on, -1 after a miss
  bool alarmHeard = false;        // an alarm was raised and has not sounded yet
  double alarmSoundedAt = -1e9;   // when the alarm last sounded
};

// The DX cluster: the callsign-prefix table (read on the first lookup), the user whose
// location reply is awaited, and the spot-listing store, which in DX mode lives in the
// LPath rows 1..listCnt (their text from column 2).
struct DxState {
  static constexpr int kMaxCalls = 450;
  struct Call {
    std::string prefix;  // up to 3 characters, upper case
    int lat = 0, lon = 0;  // whole degrees, longitude WEST positive
  };
  std::array<Call, kMaxCalls> calls;
  int callCnt = 0;
  bool callsRead = false;    // the table file was read (or found missing) once
  std::string user = "xxxx"; // the user of the last "User" line; "xxxx" when none is pending
  int listCnt = 0;
  double listNewAt = -1;     // when the last new listing line came; -1 once sorted
};

struct Station;

// What a layer needs done by a layer above it. The top layer installs these at start-up
// (app/startup.h InstallHooks); one left empty, as in a unit test of a single subsystem, is
// a step skipped.
struct Hooks {
  // A station's position changed: the street position file is written again (gps).
  std::function<void(Station&)> streetLog;
  // The track memory is full: it is written to the track history file and restarted (files).
  std::function<void(Station&)> writeTrack;
  // P-List entry i was selected: the navigation display is sent its position (gps).
  std::function<void(Station&, int)> navOut;
  // A long operation keeps the station's periodic tick going (app).
  std::function<void(Station&)> tick;
  // The weather alarm test of a record (wx): true when its weather raises the alarm. The
  // unit drawing shows an alarming weather station in red.
  std::function<bool(Station&, const Rec80&)> wxAlarm;
  // The object editor's DF entry: a bearing or an omni report typed into a DF object (df).
  std::function<void(Station&, Rec80&)> dfEntry;
  // A PLOTS entry of the DF and propagation tools ('C', 'D', 'F', 'H', 'N', 'P'; the replay's
  // G is 'C'), drawn over the map (df).
  std::function<void(Station&, char)> plot;
};

struct Station {
  explicit Station(platform::Platform& p) : plat(p) {}
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  platform::Platform& plat;
  platform::Canvas& scr() { return plat.screen; }
  double Timer() { return plat.clock().Timer(); }

  Tables tbl;
  Settings cfg;
  Modes mode;
  ViewState view;
  MapTable map;
  TxState tx;
  CoreState core;
  RxState rx;
  ListPages pages;
  SymbolState sym;
  UnitDisplay unit;
  GpsState gps;
  WxState wx;
  DfState df;
  MsgState msg;
  FileState files;
  DxState dx;
  basic::Random rnd;
  Hooks hooks;
};

}  // namespace zova
