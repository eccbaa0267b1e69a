// The replay of recorded reports.
#include "files/replay.h"

#include <map>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "core/timing.h"
#include "decode/position.h"
#include "files/backup.h"
#include "files/history.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "gps/nmeaout.h"
#include "lists/hooks.h"
#include "lists/pages.h"
#include "maps/maps.h"
#include "maps/view.h"
#include "platform/keys.h"
#include "symbols/units.h"
#include "transmit/scheduler.h"

namespace zova::files {

namespace {

// The replay starts at kRunDelay, which equals kMed; kOpenDelay is only the value a new Run holds
// until the loop is about to start. Each of Fast, Med and Slow is four times the one before: 0.1,
// 0.4, 1.6.
constexpr double kOpenDelay = 0.15, kRunDelay = 0.4;
constexpr double kFast = 0.1, kMed = 0.4, kSlow = 1.6;

// An NMEA text line as a P-List record; false for a line that gives none.
bool NmeaReport(Station& st, const std::string& line, Rec80& rec) {
  std::string r = gps::NmeaLine(st, line);
  if (r.empty()) return false;
  rec = r;
  return true;
}

// A replayed station near the map's edge brings the map after it (the track command's
// autotrack, asked to follow whatever is replayed).
bool FollowReplayed(Station& st, float lat, float lon) {
  // The result tells ReplayRun whether to redraw the map before it draws the report.
  bool moved = true;
  lists::AutoTrack(st, st.tbl.PIdx, moved, lat, lon);
  return moved;
}

// The underline runs from pixel 400 to 615, which is 27 cells of 8 pixels from column 51, exactly
// the width of the title text. A map redraw covers both parts, so ReplayRun calls this again after
// one.
void Banner(Station& st) {
  PrintAt(st, 1, 51, " **** REPLAYING TRACKS *** ", 15, 0);
  const int h = st.scr().CellHeight();
  st.scr().Line(50 * 8, h, 77 * 8 - 1, h, 11);
  const int row = PromptRow(st) - 1;
  ClearRow(st, row);
  PrintAt(st, row, 1, " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Fast, Med, Slow, Pause, Quit ", 14, 0);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What the keys change while a replay runs. mapOk keeps the result of ReplayRun's latest map
// redraw, and while it is false the "not found" message is repeated on each pass.
struct Run {
  double delay = kOpenDelay;
  bool paused = false, running = true, mapOk = true;
};

// One replay command key.
void Command(Station& st, Run& run, const std::string& key) {
  // Extended keys come as two characters, a zero and then the scan code. PageKey is offered the
  // key first, and ZoomKey gets it only when PageKey declines; other scan codes do nothing.
  if (key.size() == 2 && key[0] == '\0') {
    const int scan = static_cast<unsigned char>(key[1]);
    if ((scan == keys::kPgUp || scan == keys::kPgDn || scan == keys::kHome) && !lists::PageKey(st, scan)) maps::ZoomKey(st, scan);
    return;
  }
  if (key.size() != 1) return;
  switch (basic::UCase(key)[0]) {
    case 'C':
      st.map.feat.calls = !st.map.feat.calls;
      break;
    case 'F':
      run.delay = kFast;
      break;
    case 'M':
      run.delay = kMed;
      break;
    case 'S':
      run.delay = kSlow;
      break;
    case 'P':
      run.paused = !run.paused;
      // The 29 blanks match the length of the pause message at column 51. ReplayRun draws the
      // banner there again straight afterwards.
      if (!run.paused) PrintAt(st, 1, 51, std::string(29, ' '));
      break;
    case 'G':
      if (st.hooks.plot) st.hooks.plot(st, 'C');  // the CAP grid
      break;
    case 'Q':
      run.running = false;
      break;
    default:
      break;
  }
}

}  // namespace

// The extension is added before the kind is chosen, so the kind is judged on the completed name:
// "tk011200" becomes "TK011200.HST", a track history read from HSTS, and a bare "MYBK" becomes
// "MYBK.HST", not a backup.
bool OpenReplayFile(Station& st, const std::string& reply, ReplaySource& src) {
  std::string name = basic::UCase(basic::RTrim(basic::LTrim(reply)));
  if (name.empty()) return false;
  // The search starts at the second character, so a leading dot alone does not count as an
  // extension. The second dot of a name that starts with ".." does count, and such a name gets
  // nothing added.
  if (basic::Instr(name, ".", 2) == 0) name += ".HST";
  std::string placed;
  if (EndsWith(name, "BK")) {
    src.kind = ReplaySource::Backup;
    placed = PlaceInDir("BAKS", name);
  } else if (EndsWith(name, "DOS")) {
    src.kind = ReplaySource::Nmea;
    placed = name;
  } else {
    src.kind = ReplaySource::Track;
    placed = PlaceInDir("HSTS", name);
  }
  std::vector<std::string> lines;
  // On failure src.kind has already been set while lines and next are untouched, so the source
  // must not be replayed after a false return.
  if (NoteFile(st, placed, st.plat.dir().ReadLines(placed, lines)) != 0) return false;
  src.lines = std::move(lines);
  src.next = 0;
  // A backup's reports are its P-List lines: the lines before the first are passed over.
  if (src.kind == ReplaySource::Backup)
    while (src.next < src.lines.size() && src.lines[src.next].compare(0, 2, "p,") != 0) ++src.next;
  return true;
}

// Track memory records start at index 1, so next is raised before it is used: next 0 gives
// TrackMem[1], and with TrackCnt 3 the call that finds next at 3 ends the replay. The second test
// keeps the index inside the table.
bool NextReplayReport(Station& st, ReplaySource& src, Rec80& rec) {
  if (src.kind == ReplaySource::Memory) {
    if (static_cast<int>(src.next) >= st.tbl.TrackCnt || src.next + 1 >= st.tbl.TrackMem.size()) return false;
    rec = st.tbl.TrackMem[++src.next];
    return true;
  }
  // Only an NMEA line that converts to nothing sends the loop round again; the other kinds answer
  // on the first line they read.
  while (src.next < src.lines.size()) {
    const std::string& line = src.lines[src.next++];
    switch (src.kind) {
      case ReplaySource::Backup:
        // The P-List lines are taken as one unbroken block. OpenReplayFile moved next to its first
        // line, so the first line without "p," marks the end even when more lines follow.
        if (line.compare(0, 2, "p,") != 0) return false;
        rec = line.substr(2);
        return true;
      case ReplaySource::Nmea:
        if (NmeaReport(st, line, rec)) return true;
        break;  // not a sentence the conversion takes: the next line
      default:
        rec = line;
        return true;
    }
  }
  return false;
}

// The view and dead reckoning are saved before the first question and put back after the loop,
// however it ends, because following a station and the operator's keys both move the view. Callers
// get the reports that passed the filter, not all that were read.
std::vector<Rec80> ReplayRun(Station& st, ReplaySource& src) {
  std::vector<Rec80> shown;
  auto& v = st.view;
  const ViewState::Stored saved{v.CenLat, v.CenLon, v.Range};
  const bool dr = st.mode.deadReckoning;
  st.mode.deadReckoning = false;
  std::string filter = basic::UCase(basic::RTrim(basic::LTrim(
      Prompt(st, "Enter one callsign to AUTOTRACK, or hit ENTER to see all", 9))));
  Run run;
  run.mapOk = maps::MapRedraw(st);
  st.pages.Page = Page::Map;
  run.delay = kRunDelay;
  Banner(st);
  std::map<std::string, Rec80> last;  // each station's previous replayed report
  const int bottom = PromptRow(st);
  while (run.running) {
    if (!run.mapOk) PrintAt(st, 2, 1, "MAP not FOUND!", 12, 0);
    // This branch comes before the next report is fetched, so a pause loses none. It blocks on a
    // key, and every command works here, Q included.
    if (run.paused) {
      PrintAt(st, 1, 51, " PAUSE!  Hit (P) to continue ", 14, 0);
      Command(st, run, WaitKey(st));
      if (!run.paused) Banner(st);
      continue;
    }
    Rec80 rec;
    if (!NextReplayReport(st, src, rec)) break;
    const std::string call(rec.cols(1, 9));
    // The filter is a prefix: "N1" lets through each call starting with N1, and an empty filter
    // matches all. Reports that fail it are passed over with no delay.
    if (call.compare(0, filter.size(), filter) != 0) continue;
    shown.push_back(rec);
    ClearRow(st, bottom);
    PrintAt(st, bottom, 1, rec.str().substr(0, 79));
    const geo::RecPosition pos = geo::RecLatLon(rec);
    // Done before anything is drawn for this report, because a map redraw wipes the symbols and
    // tracks on the screen.
    if (!filter.empty() && FollowReplayed(st, pos.lat, pos.lon)) {
      run.mapOk = maps::MapRedraw(st);
      Banner(st);
    }
    float hilite = 0, mark = 0;
    // A station's first report has no earlier place, so it gets a symbol but no line.
    auto prev = last.find(call);
    if (prev != last.end()) {
      // The track: the earlier place left as a trace, joined to the new one.
      const geo::RecPosition was = geo::RecLatLon(prev->second);
      st.scr().Line(static_cast<int>(geo::LonToX(st, was.lon)), static_cast<int>(geo::LatToY(st, was.lat)),
                    static_cast<int>(geo::LonToX(st, pos.lon)), static_cast<int>(geo::LatToY(st, pos.lat)), 9);
      symbols::DrwUnit(st, hilite, prev->second, mark, "", 0, 2);
    }
    symbols::DrwUnit(st, hilite, rec, mark, "", 0, 1);
    // Stored after the drawing, so that the lookup above still finds the previous report and not
    // this one.
    last[call] = rec;
    std::string key = st.plat.InKey();
    if (!key.empty()) {
      // Whatever the key, the view and cursor are centred on the report just shown before the
      // command runs, so a zoom works around that station. The space bar then redraws at once;
      // Command itself ignores it.
      v.CenLat = v.CurLat = pos.lat;
      v.CenLon = v.CurLon = pos.lon;
      if (key == " ") run.mapOk = maps::MapRedraw(st);
      Command(st, run, key);
      Banner(st);
    }
    Delay(st, run.delay);
  }
  // Compared before the saved values go back, since afterwards there would be no difference to
  // see. If nothing moved, the map is not redrawn and the replayed tracks stay on the screen.
  const bool viewChanged = v.CenLat != saved.lat || v.CenLon != saved.lon || v.Range != saved.range;
  v.CenLat = saved.lat;
  v.CenLon = saved.lon;
  v.Range = saved.range;
  st.mode.deadReckoning = dr;
  if (viewChanged) maps::MapRedraw(st);
  ClearRow(st, bottom - 1);
  StatusLine(st);
  StatusLine2(st);
  StatusBox(st, "", 0);
  if (st.hooks.tick) st.hooks.tick(st);
  return shown;
}

void FileReplay(Station& st) {
  auto& scr = st.scr();
  scr.Cls();
  static const char* const kText[] = {
      "Track history files are automatically saved when ever a FILES-SAVE is performed,",
      "or periodically whenever 100 position reports have been logged.  Track history",
      "files are named TKddhhmm.HST where ddhhmm is the day, hour and minute that the",
      "file was saved.  If several files result from one event, they can be joined",
      "together using any editor and renamed for easy recall.  Note also, that you",
      "can REPLAY backup files with the .BK extension.  And now you can replay raw",
      "NMEA DOS text files by giving the path and .DOS",
  };
  int row = 2;
  for (const char* l : kText) PrintAt(st, row++, 1, l);
  PrintAt(st, ++row, 1, "The following TRACK HISTORY files are in this directory:");
  ShowFileList(st, "HSTS\\*.*", row + 2);
  ReplaySource src;
  const bool ok = OpenReplayFile(st, Prompt(st, "Enter Filename desired", 40), src);
  // The help text has replaced the map, so no page is current until ReplayRun, or the failure
  // branch below, has redrawn the map and set Page::Map.
  st.pages.Page = Page::None;
  if (!ok) {
    PrintAt(st, PromptRow(st), 1, "FILE ERROR!", 12, 0);
    Delay(st, 1);
    maps::MapRedraw(st);
    StatusLine(st);
    StatusLine2(st);
    st.pages.Page = Page::Map;
    return;
  }
  ReplayRun(st, src);
}

// A new source has next at 0, so each call replays from the first stored record; lines stays empty
// for this kind.
void ReplayTrackMemory(Station& st) {
  ReplaySource src;
  src.kind = ReplaySource::Memory;
  ReplayRun(st, src);
}

}  // namespace zova::files
