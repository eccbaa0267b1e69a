// The list pages and their paging, and the one-row reprints while a page is on view.
#include "lists/pages.h"

#include <algorithm>
#include <vector>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "maps/maps.h"
#include "platform/keys.h"
#include "symbols/units.h"

namespace zova::lists {

namespace {

// Page colours: the title box and, with 43 rows, the line under the list.
constexpr int kLatestColour = 11;
constexpr int kPositsColour = 10;
constexpr int kHeardColour = 14;
constexpr int kAllColour = 13;
constexpr int kDigiColour = 9;
constexpr int kDxMsgColour = 12;
constexpr int kGridColour = 12;
constexpr int kHeadingFg = 14;
constexpr int kRowFg = 15;

// The hint is 25 characters wide, so from column 54 it ends at column 78 and still fits the row.
constexpr std::string_view kHookHint = " Hook with cursr & Enter ";
constexpr std::string_view kLatestRule =
    "--------  ------ ---------------------------------------------------------------";
// The "$" stands at column 44, the record column that ShowPositsJust hands to the symbol filter.
// The rule must keep its column positions to stay aligned with the rows of PositsRowText.
constexpr std::string_view kPositsRule =
    "--------- ------ ------- ------------------$--- --- ----------------------------";
constexpr std::string_view kLongRule =
    "--------- ----------------------------------------------------------------------";

// The last row a list may use: row 22, and never the status lines or below.
int ListBottom(const Station& st) { return std::min(kListBottomRow, st.core.ScrRows - 3); }

// The page is recorded before anything is drawn, because the row reprints, the scrolling and the
// VIEW counts decide by st.pages.Page whether they may act.
void BeginPage(Station& st, Page page) {
  st.pages.Page = page;
  st.scr().Cls();
}

// A title at row 2 framed by a box in the page colour; the frame follows the character
// height so it fits the 350- and 200-line screens and the 43-row layout alike.
void TitleBox(Station& st, int col, std::string_view text, int colour) {
  PrintAt(st, 2, col, text, 15, 0);
  const int h = st.scr().CellHeight();
  const int x1 = (col - 1) * 8 - 3;
  const int x2 = std::min(639, (col - 1 + static_cast<int>(text.size())) * 8 + 2);
  st.scr().Box(std::max(0, x1), h - 2, x2, 2 * h + 1, colour);
}

void Heading(Station& st, std::string_view heading, std::string_view rule) {
  PrintAt(st, 4, 1, heading, kHeadingFg, 0);
  PrintAt(st, 5, 1, rule, kHeadingFg, 0);
}

// The mark overwrites the right end of the rule, so it has to be printed after Heading. One-digit
// page numbers make it 10 characters, which exactly fills columns 71 to 80.
void PageMark(Station& st, int first, int count) {
  std::string mark = PageOfText(first, count);
  if (!mark.empty()) PrintAt(st, 5, 71, mark, 15, 0);
}

// With 43 rows the list ends halfway down the screen: a line at the height of row 22.5
// closes it off.
void Rows43Line(Station& st, int colour) {
  // With 8-pixel cells the line falls at y = 180, in the middle of row 23 and clear of the last
  // list row, which ends at 175.
  if (st.core.ScrRows != 43) return;
  const int y = static_cast<int>(22.5 * st.scr().CellHeight());
  st.scr().Line(0, y, 639, y, colour);
}

void StatusLines(Station& st) {
  StatusLine(st);
  StatusLine2(st);
}

// The one-row reprints turn a list index into a screen row with firstShown, so a page has to note
// its range each time it is drawn. A last below first, such as 0 and -1, stands for an empty
// range.
void NoteShown(Station& st, int first, int last) {
  st.pages.firstShown = first;
  st.pages.lastShown = last;
}

std::string LatestRowText(const Station& st, int i) {
  return std::string(st.tbl.LList[i].cols(1, 80));
}

// Two characters of a small number, as the HEARD LOG columns show it.
std::string Two(int n) { return basic::Right(basic::Str(static_cast<float>(n)), 2); }

// The hour slots the HEARD LOG shows: newest first, at most 23.
int NewestSlot(const Station& st) {
  // The count is limited to the table's last slot, so a larger HrSlots cannot index past the end
  // of Heard.
  return std::min(st.tbl.HrSlots, static_cast<int>(st.tbl.Heard.size()) - 1);
}
// Slot 1 is the lowest one shown. With 5 slots the columns run from 5 down to 1; with none the
// newest is 0 and the oldest 1, so the loops over the slots print nothing.
int OldestSlot(const Station& st) { return std::max(NewestSlot(st) - (kMaxHourSlots - 1), 1); }

// Row colour of a POSITS entry by its kind: objects violet, own uplinks yellow.
int PositsFg(const Station& st, int i) {
  switch (st.tbl.PList[i].col(18)) {
    case '*': return 13;
    case '+': return 14;
    default: return kRowFg;
  }
}

}  // namespace

// The caller's index is corrected in place, so a scroll past either end is settled here. The span
// includes both ends and can hold 17 records, one more than the page step, so the last row of a
// full page comes back as the first row of the next. With 40 entries the pages are 0-16, 16-32 and
// 32-40; a further step gives 48, which returns to 0.
PageSpan ClampPage(int& first, int count) {
  if (first > count || first < 0) first = 0;
  return {first, std::min(first + kPageStep, count)};
}

std::string PageOfText(int first, int count) {
  if (count <= kPageStep) return {};
  // Adding 14 makes the steps of 16 come out right: first 0 gives page 1, 16 gives 30/16 and so
  // page 2, 32 gives 46/16 and so page 3. After scrolling by single lines, a first index of 2
  // already counts as page 2.
  const int page = static_cast<int>(basic::Int((first + 14) / 16.0)) + 1;
  // A count of exactly 32 gives 3 pages, which agrees with ClampPage: it accepts 32 as a first
  // index and shows that one record alone.
  const int pages = static_cast<int>(basic::Int(count / 16.0)) + 1;
  return "Pg" + basic::PrintNum(static_cast<float>(page)) + "of" +
         basic::PrintNum(static_cast<float>(pages));
}

void ShowLatest(Station& st, bool fullLines) {
  Tables& t = st.tbl;
  // The choice is stored because RedrawPage repeats it, and because ReprintLatestRow must keep off
  // a page where a record can take several rows.
  st.pages.fullLines = fullLines;
  BeginPage(st, Page::Latest);
  TitleBox(st, 5,
           st.mode.DxMode ? " LATEST  packet  from  each  station  "
                          : " LATEST BCNS time of latest receipt ",
           kLatestColour);
  PrintAt(st, 2, 54, kHookHint, 15, 0);
  Heading(st, "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)",
          kLatestRule);
  const int count = std::min(t.LCnt, kListSize - 1);
  // listFirst is shared with the HEARD LOG and, outside DX mode, the digipeater page, as they list
  // the same L-List entries. Changing between these pages keeps the place in the list.
  PageSpan span = ClampPage(st.pages.listFirst, count);
  PageMark(st, span.first, count);
  const int bottom = ListBottom(st);
  if (!fullLines) {
    // A span has at most 17 records, so the rows end at 22 at the latest.
    for (int i = span.first; i <= span.last; ++i)
      PrintAt(st, kListTopRow + i - span.first, 1, LatestRowText(st, i), kRowFg, 0);
    NoteShown(st, span.first, span.last);
  } else {
    // Whole records, each carried on over the rows it needs; a record that no longer fits
    // above the status lines is left for the next page.
    int row = kListTopRow, lastShown = span.first - 1;
    for (int i = span.first; i <= span.last; ++i) {
      std::string text(t.LList[i].trimmed());
      // Rounded up to whole rows of 80: 80 characters take 1 row, 81 take 2. An empty record would
      // give 0 and is raised to 1, so it still holds a blank row.
      const int rows = std::max<int>(1, (static_cast<int>(text.size()) + 79) / 80);
      // The test comes before printing, so a record is shown whole or not at all, and lastShown
      // names the last one that was completed.
      if (row + rows - 1 > bottom) break;
      for (int k = 0; k < rows; ++k) PrintAt(st, row + k, 1, basic::Mid(text, k * 80 + 1, 80), kRowFg, 0);
      row += rows;
      lastShown = i;
    }
    NoteShown(st, span.first, lastShown);
  }
  Rows43Line(st, kLatestColour);
  StatusLines(st);
}

// The marker takes the place of column 10, so whatever the record holds there is not shown. All
// the POSITS rows are built here, full page, restricted page and single reprint alike, which keeps
// their columns the same.
std::string PositsRowText(const Station& st, int i) {
  const Tables& t = st.tbl;
  char mark = ' ';
  if (t.PMark[i] != 0) mark = '#';
  if (t.AlarmIdx == i) mark = 'A';
  if (t.TrackIdx == i) mark = 'T';
  const Rec80& r = t.PList[i];
  return std::string(r.cols(1, 9)) + mark + std::string(r.cols(11, 80));
}

void ShowPosits(Station& st) {
  Tables& t = st.tbl;
  const int rows = st.core.ScrRows;
  BeginPage(st, Page::Posits);
  TitleBox(st, 3,
           st.mode.fineFilter ? " P-Filter=30 ft and all WX/DF data will be saved "
                              : " POSITIONS  (80 yard Pos filter is on)  ",
           kPositsColour);
  if (st.mode.GridMode) TitleBox(st, 2, "  POSIT VIA GRIDSQUARE  (", kGridColour);
  PrintAt(st, 2, 54, kHookHint, 15, 0);
  Heading(st, "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ", kPositsRule);
  const int count = std::min(t.PCnt, kListSize - 1);
  PageSpan span = ClampPage(st.pages.positsFirst, count);
  PageMark(st, span.first, count);
  // Entry 0 is listed too, on row 6 of the first page, so the count gives the last index and not
  // the number of rows.
  for (int i = span.first; i <= span.last; ++i)
    PrintAt(st, kListTopRow + i - span.first, 1, PositsRowText(st, i), PositsFg(st, i), 0);
  NoteShown(st, span.first, span.last);
  // Half the count serves as the percentage, since the track memory is written out at 198 records:
  // 150 records show as 75%, and 197 as 98% after rounding down.
  PrintAt(st, rows, 54,
          "Track Memory is" + basic::PrintNum(static_cast<float>(basic::Int(t.TrackCnt / 2.0))) + "% full.",
          15, 0);
  // The legend uses the two rows where other pages have their status lines, so StatusLines is not
  // called on this page. With 25 rows these are 23 and 24, just below the list.
  PrintAt(st, rows - 2, 1, " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking ",
          11, 0);
  PrintAt(st, rows - 1, 1, " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set",
          11, 0);
  Rows43Line(st, kPositsColour);
}

std::string JustTitle(std::string_view filter) {
  if (filter == "DoL") return "ONLY LATEST  (within 2 hrs)";
  if (filter == "DoM") return "    ONLY Mobile Symbols    ";
  if (filter == "DoW") return "    ONLY WEATHER Symbols   ";
  // One chosen symbol, shown in the gap of the heading.
  std::string t = "Displaying Just     Symbols";
  // Index 17 is the middle of the five blanks after "Just", so "k" gives "Displaying Just  k
  // Symbols". Each of the headings is 27 characters long and fills columns 53 to 79.
  if (!filter.empty()) t[17] = filter[0];
  return t;
}

void ShowPositsJust(Station& st) {
  Tables& t = st.tbl;
  const std::string filter = st.unit.filter;
  ShowPosits(st);
  // This must follow ShowPosits, which sets Page to Posits. Under its own page value
  // ReprintPositsRow leaves the screen alone; here a row no longer follows from the list index,
  // and a reprint would land on another station's row. PgUp and PgDn are refused for this page as
  // well.
  st.pages.Page = Page::PositsJust;
  // The list part of the POSITS page gives way to the restricted list.
  const int bottom = ListBottom(st);
  for (int r = kListTopRow; r <= bottom; ++r) ClearRow(st, r);
  PrintAt(st, 5, 1, kPositsRule, kHeadingFg, 0);  // without the page count
  PrintAt(st, 3, 53, JustTitle(filter), 14, 0);  // beside the title box, under the hook hint
  if (filter == "DoL") {
    PrintAt(st, kListTopRow, 1, "Feature not yet implemented", 14, 0);
    NoteShown(st, 0, -1);
    return;
  }
  int row = kListTopRow;
  const int count = std::min(t.PCnt, kListSize - 1);
  int first = -1, last = -1;
  // The search starts at entry 0 and stops when the list area is full; matches beyond that are not
  // shown, as this page has no paging.
  for (int i = 0; i <= count && row <= bottom; ++i) {
    if (!symbols::FilterMatch(filter, t.PList[i].col(44))) continue;
    PrintAt(st, row++, 1, PositsRowText(st, i), PositsFg(st, i), 0);
    if (first < 0) first = i;
    last = i;
  }
  if (row <= bottom) PrintAt(st, row, 1, " Just the selected station or object types are shown...", 11, 0);
  // The noted range runs from the first to the last match and may include entries that were
  // skipped. Without a match it is 0 to -1, an empty range.
  NoteShown(st, first < 0 ? 0 : first, last);
}

std::string HeardRowText(const Station& st, int i) {
  const Tables& t = st.tbl;
  std::string row(t.LList[i].cols(1, 10));
  // Column 0 of Heard holds the hour of each slot and not a count, so row 0 shows dots. The upper
  // test keeps the index inside the table.
  const bool counted = i >= 1 && i < static_cast<int>(t.Heard[0].size());
  for (int h = NewestSlot(st); h >= OldestSlot(st); --h) {
    const int n = counted ? t.Heard[h][i] : 0;
    // Both forms are 3 characters wide. After the 10 characters of the record, 23 slots bring the
    // row to 79, within the 80 columns.
    row += n == 0 ? " . " : Two(n) + " ";
  }
  return row;
}

void ShowHeardLog(Station& st) {
  Tables& t = st.tbl;
  BeginPage(st, Page::HeardLog);
  TitleBox(st, 5, " HEARD LOG (per hour for last 24 hrs) ", kHeardColour);
  PrintAt(st, 2, 60, " Use F1 for HELP ", 15, 0);
  std::string hours = "Time(Hrs) ";
  // The hours come from column 0 of the same slots, in the order HeardRowText uses, and the label
  // before them is 10 characters like the start of a row. A change to one must be made to the
  // other, or the counts stand under the wrong hours.
  for (int h = NewestSlot(st); h >= OldestSlot(st); --h) hours += Two(t.Heard[h][0]) + " ";
  Heading(st, hours, kLongRule);
  const int count = std::min(t.LCnt, kListSize - 1);
  PageSpan span = ClampPage(st.pages.listFirst, count);
  PageMark(st, span.first, count);
  for (int i = span.first; i <= span.last; ++i)
    PrintAt(st, kListTopRow + i - span.first, 1, HeardRowText(st, i), kRowFg, 0);
  NoteShown(st, span.first, span.last);
  Rows43Line(st, kHeardColour);
  StatusLines(st);
}

void ShowAllBcns(Station& st) {
  Tables& t = st.tbl;
  // -1 means no station is hooked, while 0 is a valid entry. An index beyond the list is treated
  // as no hook and the whole log is shown.
  if (t.HookIdx >= 0 && t.HookIdx <= std::min(t.PCnt, kListSize - 1)) {
    ShowStationBcns(st, t.PList[t.HookIdx].cols(1, 9));
    return;
  }
  BeginPage(st, Page::AllBcns);
  if (!st.mode.DxMode) {
    TitleBox(st, 4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ", kAllColour);
    Heading(st, "STATION   RECVED BEACON TEXT                      ", kLatestRule);
    if (st.cfg.otherBcns) PrintAt(st, 3, 30, "[*** While OTHERpkts is on, LOG is not updated ***]", 12, 0);
  } else {
    TitleBox(st, 3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ", kAllColour);
    if (st.cfg.dxBand == 1 || st.cfg.dxBand == 2)
      PrintAt(st, 2, 60, std::string(st.cfg.dxBand == 1 ? " HF " : " VHF") + " spots only! ", 14, 0);
    Heading(st, "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME       ",
            "---------------  -------  ------------ ------------------------------ -----      ");
  }
  const int count = std::min(t.AllCnt, kListSize - 1);
  PageSpan span = ClampPage(st.pages.allFirst, count);
  PageMark(st, span.first, count);
  // The log uses lines 1..AllCnt; line 0 is never written, so it is not listed.
  int row = kListTopRow;
  for (int i = std::max(span.first, 1); i <= span.last; ++i)
    PrintAt(st, row++, 1, t.AllBcns[i].cols(1, 80), kRowFg, 0);
  if (row <= ListBottom(st)) ClearRow(st, row);
  NoteShown(st, span.first, span.last);
  Rows43Line(st, kAllColour);
  StatusLines(st);
}

void ShowStationBcns(Station& st, std::string_view call9) {
  Tables& t = st.tbl;
  std::string key(call9.substr(0, std::min<size_t>(9, call9.size())));
  // The first 9 columns of a log line are compared as they stand, blanks included, so a
  // 6-character call needs 3 blanks added to match.
  key.resize(9, ' ');
  BeginPage(st, Page::AllBcns);
  const int y = static_cast<int>(28 * st.core.VScale);
  st.scr().FillBox(0, y, 639, y + 3, 10);
  PrintAt(st, 2, 18, "ONLY FROM THE STATION " + key, 15, 0);
  std::vector<int> lines;
  for (int i = 1; i <= std::min(t.AllCnt, kListSize - 1); ++i)
    if (t.AllBcns[i].cols(1, 9) == key) lines.push_back(i);
  // One line a row above the status lines; when more have been logged than fit there,
  // the newest are the ones shown.
  const int room = ListBottom(st) - kListTopRow + 1;
  // The sizes are compared before subtracting, as the unsigned difference would wrap for a short
  // list. With 20 lines and room for 17, the oldest 3 are skipped.
  const size_t skip = lines.size() > static_cast<size_t>(room) ? lines.size() - room : 0;
  int row = kListTopRow;
  for (size_t k = skip; k < lines.size(); ++k)
    PrintAt(st, row++, 1, basic::Left(t.AllBcns[lines[k]].trimmed(), 80), kRowFg, 0);
  if (row <= ListBottom(st)) ClearRow(st, row);
  NoteShown(st, lines.empty() ? 0 : lines[skip], lines.empty() ? -1 : lines.back());
  Rows43Line(st, 10);
  StatusLines(st);
}

void ShowDigis(Station& st) {
  Tables& t = st.tbl;
  BeginPage(st, Page::Digis);
  // In DX mode the LPath rows hold the spot listing instead of packet headers, and no longer
  // belong to the L-List entries of the same index. That is why OrderLsts leaves LPath unsorted in
  // this mode, and why the page has its own count and first index here.
  if (st.mode.DxMode) {
    TitleBox(st, 5, " DX Active MAIL MESSAGES accumulated  ", kDxMsgColour);
    Heading(st, "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    ", kLongRule);
    // The spot-listing store, in the LPath rows 1..listCnt.
    const int count = std::min(st.dx.listCnt, kListSize - 1);
    PageSpan span = ClampPage(st.pages.dxMsgFirst, count);
    PageMark(st, span.first, count);
    int row = kListTopRow;
    for (int i = std::max(span.first, 1); i <= span.last; ++i)
      PrintAt(st, row++, 1, t.LPath[i].cols(1, 80), kRowFg, 0);
    NoteShown(st, span.first, span.last);
    Rows43Line(st, kDxMsgColour);
    StatusLines(st);
    return;
  }
  TitleBox(st, 5, " DIGIPEATERS USED (raw packet headers) ", kDigiColour);
  PrintAt(st, 2, 54, kHookHint, 15, 0);
  Heading(st, "*FROM     >TO..,DIGI-1,DIGI-2*,DIGI-3....:   (* shows last digi heard by you)", kLongRule);
  const int count = std::min(t.LCnt, kListSize - 1);
  PageSpan span = ClampPage(st.pages.listFirst, count);
  PageMark(st, span.first, count);
  for (int i = span.first; i <= span.last; ++i)
    PrintAt(st, kListTopRow + i - span.first, 1, t.LPath[i].cols(1, 80), kRowFg, 0);
  NoteShown(st, span.first, span.last);
  Rows43Line(st, kDigiColour);
  StatusLines(st);
}

void ShowView(Station& st, bool fromRing) {
  auto& scr = st.scr();
  const int h = scr.CellHeight();
  const int rows = st.core.ScrRows;
  // The screen is cleared only on entering the page, so a repeated call leaves the lines already
  // printed in place.
  if (st.pages.Page != Page::View) BeginPage(st, Page::View);
  PrintAt(st, rows, 1, " VIEW MODE!  Colors show results of ZOVA parsing.  CANCEL WITH ANY OTHER SCREEN.", 15, 0);
  scr.Line(0, (rows - 1) * h, 639, (rows - 1) * h, 12);
  if (!fromRing) return;
  PrintAt(st, 1, 1, " *** LAST 12 packets in VIEW BUFFER:", 14, 0);
  scr.Line(0, h - 1, 8 * 37, h - 1, 12);
  ShowLinkCounts(st);
  const auto& ring = st.rx.ViewBuf;
  const int n = static_cast<int>(ring.size());
  // The remainder of a negative number is negative in C++, so n is added and the remainder taken
  // again: with 13 slots a position of -1 becomes 12.
  const int start = ((st.rx.ViewPos % n) + n) % n;
  for (int k = 0; k < n; ++k) {
    const std::string& line = ring[(start + k) % n];
    std::string text = " " + basic::Left(line, 79);
    // Padding to the full 80 columns wipes the rest of a longer line left on the row, since the
    // page may not have been cleared.
    text.resize(80, ' ');
    PrintAt(st, 2 + k, 1, text, kRowFg, 0);
  }
}

void ShowLinkCounts(Station& st) {
  if (st.pages.Page != Page::View || !st.core.tncCom) return;
  // The text is cut to 23 characters and so covers columns 37 to 59. The label takes 18 of them,
  // which leaves room for 5 digits.
  long bad = st.plat.com(st.core.tncCom).BadFrames();
  if (bad < 0) return;  // a text TNC: no frames of its own to count
  // Between the title and the status message field at column 60.
  PrintAt(st, 1, 37, basic::Left(" KISS bad frames: " + std::to_string(bad), 23), 14, 0);
}

void PrintNewAllLine(Station& st, std::string_view text) {
  const Tables& t = st.tbl;
  constexpr int kAllLines = kListSize - 2;  // the log keeps lines 1..79
  // With a station hooked the page shows just that station's lines, so a new line is not added to
  // it.
  if (st.pages.Page != Page::AllBcns || t.HookIdx >= 0 || t.AllCnt >= kAllLines) return;
  // The caller has not yet counted the new line, hence AllCnt + 1. With 5 lines logged and the
  // first page on view they fill rows 6 to 10, and the new one goes to 6 + 6 - 1 = 11. With first
  // index 16 and 20 lines logged it is 6 + 21 - 16 = 11.
  int row = kListTopRow + t.AllCnt + 1 - std::max(st.pages.firstShown, 1);
  if (row < kListTopRow || row > ListBottom(st)) row = st.core.ScrRows - 2;
  PrintAt(st, row, 1, basic::Left(text, 80), kRowFg, 0);
  // Below the list area the line stands apart from the rows above it.
  if (row == 23) {
    // Row 23 is reached with 25 screen rows, where ScrRows - 2 is 23; y is the top pixel line of
    // that row. With 43 rows the line goes to row 41 and nothing is drawn.
    const int y = 22 * st.scr().CellHeight();
    st.scr().Line(0, y, 639, y, kAllColour);
  }
}

bool ReprintLatestRow(Station& st, int lIdx) {
  // With full lines a record may take several rows, so its row cannot be worked out from its
  // index.
  if (st.pages.Page != Page::Latest || st.pages.fullLines) return false;
  if (lIdx < 0 || lIdx > std::min(st.tbl.LCnt, kListSize - 1)) return false;
  // With firstShown 16, record 20 goes to row 10.
  const int row = lIdx - st.pages.firstShown + kListTopRow;
  if (row < kListTopRow || row > ListBottom(st)) return false;
  PrintAt(st, row, 1, LatestRowText(st, lIdx), kRowFg, 0);
  // A record added at the end of the list is printed below the former last row, so the noted range
  // grows with it.
  st.pages.lastShown = std::max(st.pages.lastShown, lIdx);
  return true;
}

bool ReprintPositsRow(Station& st, int pIdx) {
  // PositUpdate also calls this when two pages are in use and another page may be on view; this
  // test makes such a call do nothing.
  if (st.pages.Page != Page::Posits) return false;
  if (pIdx < 0 || pIdx > std::min(st.tbl.PCnt, kListSize - 1)) return false;
  const int row = pIdx - st.pages.firstShown + kListTopRow;
  if (row < kListTopRow || row > ListBottom(st)) return false;
  PrintAt(st, row, 1, PositsRowText(st, pIdx), PositsFg(st, pIdx), 0);
  st.pages.lastShown = std::max(st.pages.lastShown, pIdx);
  return true;
}

void RedrawPage(Station& st) {
  // The choice follows LastCmd and not Page, so a caller that changes LastCmd decides what appears
  // next. ZeroMem sets it to "L", which makes the next redraw show LATEST.
  const std::string& c = st.core.LastCmd;
  if (c == "L") ShowLatest(st, st.pages.fullLines);
  else if (c == "D") ShowDigis(st);
  else if (c == "H") ShowHeardLog(st);
  else if (c == "P") ShowPosits(st);
  else if (c == "A") ShowAllBcns(st);
  else {
    maps::MapRedraw(st);
    StatusLines(st);
  }
}

bool IsListPage(const Station& st) {
  const Page p = st.pages.Page;
  // The restricted POSITS page and VIEW are left out, as neither has a first index that could be
  // moved.
  return p == Page::Latest || p == Page::Posits || p == Page::HeardLog || p == Page::Digis || p == Page::AllBcns;
}

bool ScrollList(Station& st, int lines) {
  if (!IsListPage(st)) return false;
  const std::string& c = st.core.LastCmd;
  ListPages& pg = st.pages;
  // The pointer stays null when LastCmd names none of the lists; then no index moves and
  // RedrawPage shows the map. Each choice below must be the index that the page drawn by
  // RedrawPage reads, or scrolling would move a different list.
  int* first = nullptr;
  if (c == "L" || c == "H") first = &pg.listFirst;
  else if (c == "D") first = st.mode.DxMode ? &pg.dxMsgFirst : &pg.listFirst;
  else if (c == "P") first = &pg.positsFirst;
  else if (c == "A") first = &pg.allFirst;
  // The sum is not checked here, because ClampPage corrects it during the redraw: 0 - 16 gives -16
  // and returns to 0, and a step beyond the count starts again at the top.
  if (first) *first += lines;
  RedrawPage(st);
  return true;
}

bool PageKey(Station& st, int scan) {
  if ((scan != keys::kPgUp && scan != keys::kPgDn) || !IsListPage(st)) return false;
  return ScrollList(st, scan == keys::kPgUp ? -kPageStep : kPageStep);
}

}  // namespace zova::lists
