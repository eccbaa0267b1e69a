// The list pages: LATEST, POSITS, HEARD LOG, ALL BEACONS, digipeaters and VIEW, their
// paging by 16 records, and the one-row reprints the receive path and the list commands
// use while a page is on view. Each page sets Page, clears the screen, boxes its title at
// row 2, prints a heading at row 4 and a rule at row 5, and lists one record a row from 6.
#pragma once
#include <string>
#include <string_view>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::lists {

// The rows a list occupies: 17 records from row 6 down to row 22.
inline constexpr int kListTopRow = 6;
inline constexpr int kListBottomRow = 22;
inline constexpr int kPageStep = 16;

// Paging of one list: the first index f is reset to 0 when it is negative or beyond the
// count, and the last shown index is f + 16, at most the count.
struct PageSpan {
  int first = 0, last = 0;
};
PageSpan ClampPage(int& first, int count);
// "Pg n of m " for a list of more than 16 entries (each number with a leading and a
// trailing blank), "" otherwise.
std::string PageOfText(int first, int count);

// LATEST ("LSL"): the first 80 characters of each L-List record, or whole records wrapped
// over as many rows as they need with full lines (the ">" key).
void ShowLatest(Station& st, bool fullLines);
// POSITS ("POSITS"): the P-List with the marker column, the track-memory fill and the
// legend in place of the status lines.
void ShowPosits(Station& st);
// POSITS restricted by the SHOW JUST filter ("POSITS-J"): after the POSITS title and
// heading, the entries whose symbol the display filter passes, one a row, then a closing
// note. The "DoL" filter has no list form: the page says so instead.
void ShowPositsJust(Station& st);
// The heading of a "Just" display for a filter ("DoL", "DoM", "DoW" or one symbol code).
std::string JustTitle(std::string_view filter);
// HEARD LOG ("LSH"): packets per hour of each L-List station, newest hour first.
void ShowHeardLog(Station& st);
// ALL BEACONS ("ALL"), or the DX spots in DX mode. With a station hooked, only that
// station's lines (ShowStationBcns with the hooked entry's callsign).
void ShowAllBcns(Station& st);
// The ALL BEACONS page restricted to the lines whose first 9 characters are call9.
void ShowStationBcns(Station& st, std::string_view call9);
// Digipeaters ("LSD"): the raw headers of the L-List stations; in DX mode the DX message
// list, which shows the spot-listing store.
void ShowDigis(Station& st);
// VIEW ("VIEW"): with fromRing the 13 slots of the view buffer, oldest first; otherwise
// only the banner (new lines are printed by the receive path as they arrive).
void ShowView(Station& st, bool fromRing);
// On the VIEW page with a KISS TNC: the bad frames the link dropped, beside the page's title
// (" KISS bad frames: 3"). Nothing for a text TNC.
void ShowLinkCounts(Station& st);

// The text of POSITS row i: columns 1-9 of the record, the marker ("#" marked, "A" the
// alarm station, "T" the tracked station; the later test wins), columns 11-80.
std::string PositsRowText(const Station& st, int i);
// The text of HEARD LOG row i: the first 10 characters of L-List record i and its counts.
std::string HeardRowText(const Station& st, int i);

// Reprint of one changed record on the page on view: L-List record lIdx while LATEST is
// shown, P-List record pIdx while POSITS is shown, at row index - first shown + 6 when that
// row lies in the list area above the status lines. Return whether a row was printed.
bool ReprintLatestRow(Station& st, int lIdx);
// A DX spot or announcement about to be added to the ALL BEACONS log, printed while the ALL
// page is on view (and no station is hooked): at the row it will have, or two rows above the
// bottom when that row lies outside the list (with a line above it on row 23). Nothing while
// the log is full.
void PrintNewAllLine(Station& st, std::string_view text);
bool ReprintPositsRow(Station& st, int pIdx);

// Redraws the page named by LastCmd: "L" LATEST, "D" digipeaters, "H" HEARD LOG,
// "P" POSITS, "A" ALL BEACONS, anything else the map.
void RedrawPage(Station& st);
// True for the pages that PgUp and PgDn scroll.
bool IsListPage(const Station& st);
// PgUp / PgDn on a list page: moves the first index of the page named by LastCmd by
// lines and redraws it. Returns false (nothing done) when no list page is on view.
bool ScrollList(Station& st, int lines);

// PgUp (scan 73) or PgDn (81) while a list page is on view: the page scrolls by 16 lines.
// Returns false (nothing done) for another key or when no list page is on view.
bool PageKey(Station& st, int scan);

}  // namespace zova::lists
