// Sending through the TNC: SendLine, PathSync, the sending indication with its path
// warnings, the "UN" read-back, the path entry, the alternate paths and the band switch.
#include "transmit/send.h"

#include <vector>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "core/timing.h"
#include "tnc/ports.h"
#include "tnc/tncinit.h"

namespace zova::transmit {

using basic::Instr;
using basic::Left;
using basic::Mid;
using basic::RTrim;
using basic::UCase;

namespace {

// Slots are numbered from 1 and the loops include the last, so altPaths needs an element with
// index 12.
constexpr int kAltSlots = 12;
// Limits both the typed line and the stored slot, the two-character name included.
constexpr size_t kAltSlotWidth = 64;
constexpr double kPathGuard = 5;  // seconds a path change waits after the last line sent

// Seconds since t, counted across midnight (the clock restarts at 0 then).
double Since(Station& st, double t) {
  // Sent at 86398 and asked at 3, the difference is -86395, and adding a day gives the true 5
  // seconds.
  double d = st.Timer() - t;
  if (d < 0) d += 86400;
  return d;
}

// Everything the TNC has sent and not yet been read is dropped, the half-assembled line
// included, so that the next line read is the TNC's answer to what follows.
void DiscardInput(Station& st) {
  FlushTnc(st);
  st.rx.rxPend.clear();
}

// A frame in colour around text rows r1..r2, columns c1..c2.
void Frame(Station& st, int r1, int c1, int r2, int c2, int colour) {
  int h = st.scr().CellHeight();
  st.scr().Box((c1 - 1) * 8 - 3, (r1 - 1) * h - 2, c2 * 8 + 2, r2 * h + 1, colour);
}

void Warning(Station& st, const std::vector<const char*>& lines) {
  int row = 7;
  size_t width = 0;
  for (const char* l : lines) {
    PrintAt(st, row++, 17, l, 15, 4);
    // The longest line sets the width of the frame, which is drawn after the loop when row stands
    // one below the last line.
    width = std::max(width, std::string(l).size());
  }
  Frame(st, 7, 17, row - 1, 17 + static_cast<int>(width) - 1, 12);
}

// A slot is free when it was never filled or when DeleteAltPath has put "*" in it.
bool SlotFree(const std::string& slot) { return slot.empty() || slot[0] == '*'; }

// Names are compared at a fixed two characters, so a name of one letter gets a blank: "A" and "A "
// are the same name.
std::string SlotName(const std::string& slot) {
  std::string n = Left(slot, 2);
  n.resize(2, ' ');
  return n;
}

// The name a reply gives: its first two characters, upper-cased and padded.
std::string NameOf(const std::string& reply) { return SlotName(UCase(reply)); }

// Characters a path may hold: the TNC takes one line, so control characters never go in.
std::string Printable(const std::string& s) {
  std::string out;
  // The cast matters where char is signed: characters from 128 up would be negative there and be
  // dropped as control characters.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
  return out;
}

void ShowAltPaths(Station& st) {
  // The page is switched as well as the screen cleared, so the program's state agrees with the
  // list now displayed.
  st.pages.Page = Page::DigiPath;
  st.scr().Cls();
  PrintAt(st, 2, 3, " DIGIPEATER PATHS SAVED ", 14, 1);
  for (int k = 1; k <= kAltSlots; ++k) PrintAt(st, 3 + k, 3, st.cfg.altPaths[k]);
  Frame(st, 2, 2, 3 + kAltSlots, 68, 11);
}

}  // namespace

// The TNC must be in converse mode here, or the text is taken as a command. PathSync and
// BeaconCommandSequence both end with "conv" when they have sent commands.
void SendLine(Station& st, const std::string& text) {
  tnc::TncCommand(st, text);
  Delay(st, 0.02);
  if (st.mode.twoPort) {
    // The same packet once more on the TNC's other port, then back to this one.
    bool hf = st.mode.HfBand;
    tnc::TncWrite(st, hf ? "|a" : "~a");
    tnc::TncCommand(st, text);
    Delay(st, 0.02);
    tnc::TncWrite(st, hf ? "~a" : "|a");
  }
  // PathSync counts its guard time from this moment, so code that writes to the TNC without
  // SendLine has to set LastSend itself.
  st.tx.LastSend = st.Timer();
}

// Callers set WantPath first. When it equals TncPath, the record of what the TNC holds, no command
// is sent and there is no wait.
void PathSync(Station& st) {
  auto& tx = st.tx;
  if (tx.WantPath != tx.TncPath) {
    // Never cut into the packet just handed to the TNC.
    while (Since(st, tx.LastSend) < kPathGuard) {
      // The elapsed time is read again after each delay, so the loop ends only when the guard has
      // really passed: a line sent 2 seconds ago costs 3 more.
      StatusBox(st, "Waiting to change DIGI... ", 9);
      Delay(st, kPathGuard - Since(st, tx.LastSend));
    }
    StatusBox(st, " ", 12);
    tnc::TncWrite(st, "\x03");
    Delay(st, 0.1);
    tnc::TncCommand(st, tx.UnCmd + tx.WantPath);
    Delay(st, 0.1);
    // A longer path gets more time, 5 ms for each character, before the next command: 40
    // characters add 0.2 s.
    Delay(st, static_cast<double>(tx.WantPath.size()) * 0.005);
    tnc::TncCommand(st, "conv");
    Delay(st, 0.1);
    // Without this record each later call would load the same path again.
    tx.TncPath = tx.WantPath;
    Delay(st, 0.1);
    // The TNC's answers to these commands are dropped, or they would be read later as received
    // lines.
    DiscardInput(st);
  }
  if (st.core.tncCom <= 0) tx.XmitOn = false;
  StatusLine2(st);
}

void SendPacket(Station& st, const std::string& text, const std::string& path) {
  // The path must be in the TNC before the text goes out. UnPath is left alone, so this path stays
  // loaded until a later sender asks for another through WantPath.
  st.tx.WantPath = path;
  PathSync(st);
  SendingIndication(st);
  SendLine(st, text);
}

void SendingIndication(Station& st) {
  st.tx.IndicationAt = st.Timer();
  StatusBox(st, " Sending to TNC ", 14);
  if (!st.cfg.beepsOff) st.plat.speaker().Sound(3000, 1);
  Delay(st, 0.2);

  // The warnings judge the default path UnPath, even when the packet goes out by another one. At
  // most one appears, and ECHO is tested before GATE.
  std::string path = UCase(st.tx.UnPath);
  bool hf = st.mode.HfBand;
  if (hf && Instr(path, "ECHO") > 0) {
    Warning(st, {" You have  ECHO  included in your HF path!  Every ",
                 " single packet from your station will be REPEATED ",
                 " by EVERY other station on frequency  Nationwide! ",
                 " On a good day YOU ARE TOTALLY BLOCKING THE FREQ ",
                 " FOR EVERYONE ELSE!  Is your EGO that BIG ?????? "});
  } else if (hf && Instr(path, "GATE", 10) > 0) {
    int row = PromptRow(st);
    ClearRow(st, row);
    PrintAt(st, row, 1, " Do you realy need to digipeat on HF?.  This cuts channel capacity in HALF! ", 12, 0);
  } else if (!hf && Instr(path, "GATE", st.cfg.kamTnc ? 23 : 10) > 0) {
    Warning(st, {" You have GATE included in your VHF path!  Every ",
                 " single packet from your station is being forced ",
                 " to HF via the local GATE.  HF is 4 times slower ",
                 " and VHF users with GATE set, will tie up the HF ",
                 " net nationwide!  GATE was designed for HF boats ",
                 " and mobiles to relay their  movements back home ",
                 " onto VHF.  The net will choke if VHFers use it. "});
  }
}

std::string UnPathFromReply(const std::string& reply) {
  std::string clean = Printable(reply);
  // VIA must stand at 13 to 21, so a reply without it, where the search gives 0, yields an empty
  // path. In "Unproto BEACON VIA RELAY" it is found at 16, and cutting from 15 keeps the leading
  // blank, which is needed because UnCmd and the path are joined without a separator.
  long p = Instr(UCase(clean), "VIA", 7);
  if (p < 13 || p > 21) return "";
  return RTrim(Mid(clean, p - 1));
}

std::string ReadTncPath(Station& st) {
  // The TNC must already be in command mode. Old input is dropped first so that a received packet
  // is not taken for the answer.
  DiscardInput(st);
  tnc::TncCommand(st, "UN ");
  std::string reply = tnc::ReadLine(st);
  // A line under 8 characters is too short to be the answer, such as an echo of the command, so
  // one more line is read. If that fails too, UnPath becomes empty.
  if (reply.size() < 8) reply = tnc::ReadLine(st);
  st.tx.UnPath = UnPathFromReply(reply);
  return st.tx.UnPath;
}

void PathCommand(Station& st) {
  auto& tx = st.tx;
  // The TNC stays in command mode while the operator types, until the "conv" at the end. An empty
  // reply skips the change but still gets that "conv".
  tnc::TncWrite(st, "\x03");
  ReadTncPath(st);
  tx.TncPath = tx.UnPath;  // what the TNC holds, as it said
  StatusBox(st, " Current digipeater path is" + tx.UnPath, 14);
  StatusLine2(st);  // the path field shows the whole path
  std::string reply = RTrim(basic::LTrim(Prompt(st, "Enter a new path, or NONE? ", kAltSlotWidth)));
  if (!reply.empty()) {
    // The bare command carries no path. In meteor-scatter mode each reply that is not empty ends
    // here, whatever was typed. Otherwise the operator gives only the digipeaters, since VIA is
    // added below.
    if (UCase(reply) == "NONE" || st.mode.MscatMode)
      tnc::TncCommand(st, tx.UnCmd);
    else
      tnc::TncCommand(st, tx.UnCmd + " VIA " + reply);
    Delay(st, 0.2);
    Delay(st, static_cast<double>(reply.size()) * 0.003);
    // The path is taken from the TNC's own answer and not from the typed text, so a refused entry
    // does not end up in UnPath.
    ReadTncPath(st);
    tx.TncPath = tx.UnPath;
  }
  Delay(st, 0.02);
  tnc::TncCommand(st, "conv");
  DiscardInput(st);
  StatusLine2(st);
}

std::string AltPath(const Station& st, const std::string& name, bool* found) {
  std::string n = NameOf(name);
  for (int k = 1; k <= kAltSlots; ++k) {
    const std::string& slot = st.cfg.altPaths[k];
    if (!SlotFree(slot) && SlotName(slot) == n) {
      if (found) *found = true;
      // The rest of the slot keeps its leading blank: "AB VIA RELAY" gives " VIA RELAY", ready to
      // follow UnCmd. The result may be empty for a saved name too, so found, which may be null,
      // tells the two cases apart.
      return RTrim(Mid(slot, 3));
    }
  }
  if (found) *found = false;
  return "";
}

int SaveAltPath(Station& st, const std::string& reply) {
  std::string r = UCase(RTrim(Printable(reply)));
  // A name with hardly anything after it is refused, and 0 means nothing was saved.
  if (r.size() <= 4) return 0;
  r = Left(r, kAltSlotWidth);
  auto& slots = st.cfg.altPaths;
  std::string n = SlotName(r);
  int at = 0;
  // A slot with the same name is replaced first. Failing that, the free slot with the highest
  // number is taken, and when none is free slot 12 is overwritten.
  for (int k = 1; k <= kAltSlots && !at; ++k)
    if (!SlotFree(slots[k]) && SlotName(slots[k]) == n) at = k;
  for (int k = kAltSlots; k >= 1 && !at; --k)
    if (SlotFree(slots[k])) at = k;
  if (!at) at = kAltSlots;
  slots[at] = r;
  return at;
}

int DeleteAltPath(Station& st, const std::string& name) {
  std::string n = NameOf(name);
  int count = 0;
  for (int k = 1; k <= kAltSlots; ++k) {
    auto& slot = st.cfg.altPaths[k];
    // The search does not stop at the first match, so duplicates of a name go as well and the
    // count can exceed one.
    if (!SlotFree(slot) && SlotName(slot) == n) {
      slot = "*";
      ++count;
    }
  }
  return count;
}

void DigiPathMenu(Station& st) {
  auto& tx = st.tx;
  std::string prompt = "SELECT:  [Lst/Sav/Del/Alt],";
  for (int k = 1; k <= kAltSlots; ++k) {
    if (k > 1) prompt += ",";
    prompt += " " + RTrim(SlotName(st.cfg.altPaths[k].empty() ? "*" : st.cfg.altPaths[k]));
  }
  std::string reply = UCase(RTrim(basic::LTrim(Prompt(st, prompt + " ? ", 20))));
  if (reply.empty()) return;
  // The four command letters are tested before the saved names, so a path saved under a single S,
  // D, L or A cannot be picked here.
  if (reply == "S") {
    StatusBox(st, " Enter TWO letter path NAME followed by  VIA  and then DIGI LIST (with commas)", 14);
    SaveAltPath(st, Prompt(st, "Path NAME, VIA and DIGIs? ", kAltSlotWidth));
    ShowAltPaths(st);
  } else if (reply == "D") {
    DeleteAltPath(st, Prompt(st, " Delete which TWO letter path name?", 20));
    ShowAltPaths(st);
  } else if (reply == "L") {
    ShowAltPaths(st);
  } else if (reply == "A") {
    // The text is stored as typed, with no VIA added, and an empty answer clears the alternate
    // path.
    tx.AltBcnPath = RTrim(Printable(Prompt(st, "Select Alternate Beacon/Pos path", kAltSlotWidth)));
  } else {
    bool found = false;
    // Only the first two characters select the slot, so "WIDE" finds a path saved as "WI".
    std::string path = AltPath(st, reply, &found);
    if (!found) {
      int row = PromptRow(st);
      ClearRow(st, row);
      PrintAt(st, row, 1, "NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath.", 14, 0);
      return;
    }
    tx.WantPath = path;
    // PathSync loads the path, waiting if a line was just sent, and leaves it in TncPath for the
    // next step.
    PathSync(st);
    tx.UnPath = tx.TncPath;  // the chosen path becomes the default
    StatusLine2(st);
  }
}

// Only the station's settings change here and nothing is sent to the TNC. The result tells
// BandMenu whether the default path now differs from before.
bool BandSwitch(Station& st, int band) {
  auto& tx = st.tx;
  std::string before = tx.UnPath;
  switch (band) {
    case kBandVhf:
      st.mode.HfBand = false;
      if (tx.UnPath.empty()) tx.UnPath = " VIA RELAY";
      break;
    case kBandHf:
      st.mode.HfBand = true;
      // Characters 6 to 10 are the first digipeater after " VIA ". When it is RELAY the whole path
      // is cleared, so " VIA RELAY,WIDE" becomes empty too.
      if (Mid(tx.UnPath, 6, 5) == "RELAY") tx.UnPath.clear();
      break;
    case kBand2Port:
      st.mode.twoPort = !st.mode.twoPort;
      break;
    default:
      break;
  }
  return tx.UnPath != before;
}

void BandMenu(Station& st) {
  std::string k = Menu(st, "BANDS:  2PORT,  HF,  VHF");
  if (k == "2") {
    BandSwitch(st, kBand2Port);
  } else if (k == "H" || k == "V") {
    bool changed = BandSwitch(st, k == "H" ? kBandHf : kBandVhf);
    // With aeaTnc or kamTnc set the initialisation runs even when the path stayed the same. The
    // two-port switch needs none, as SendLine reads that flag for each line.
    if (changed || st.cfg.aeaTnc || st.cfg.kamTnc) {
      tnc::InitTnc(st);
      st.tx.TncPath = st.tx.UnPath;  // the initialisation loaded it
    }
  }
  StatusLine(st);
  StatusLine2(st);
}

}  // namespace zova::transmit
