// The bulletin table and its page.
#include "messaging/bulletins.h"

#include <algorithm>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"

namespace zova::messaging {

using basic::Left;
using basic::Mid;
using basic::RTrim;

namespace {

// Records 1 to 23 hold the table; element 24 is StoreBltn's work record, so Bltn must reach that
// index.
constexpr int kBltnMax = 23;
constexpr int kBltnColour = 10;

}  // namespace

std::string BltnKey(const std::string& source, const std::string& addressee) {
  const std::string from = Left(RTrim(source), 9);
  const long len = static_cast<long>(from.size());
  // The parts add up to 12 columns, so a longer sender leaves less of the addressee: ABCDEF and
  // BLN1 give "ABCDEF> BLN1", ABCDEFGH and BLN1 give "ABCDEFGH>BN1".
  std::string key = from + ">" + (len > 6 ? "B" : " ") + basic::Right(addressee, 10 - len);
  key.resize(12, ' ');
  return key;
}

bool StoreBltn(Station& st, const std::string& line, int c, const std::string& source, const std::string& addressee) {
  auto& m = st.msg;
  const long start = c + 10;
  // The number after the brace stays out of the record, so the same text sent again under another
  // number still compares equal.
  long brace = basic::Instr(line, "{", start);
  const long end = brace > 0 ? brace - 1 : static_cast<long>(line.size()) - 1;
  Rec80& work = m.Bltn[kBltnMax + 1];
  work = BltnKey(source, addressee) + Mid(line, start, std::max(0L, end - start + 1));
  const std::string key(work.cols(1, 12));
  int place = 1, same = 0;
  for (int k = 1; k <= m.BltnCnt; ++k) {
    if (m.Bltn[k] == work) return false;  // heard before
    if (m.Bltn[k].str() < work.str()) place = k + 1;
    if (m.Bltn[k].cols(1, 12) == key) same = k;
  }
  m.newBltn = true;
  if (same > 0) {
    // A newer text of the same bulletin takes the old one's place.
    m.Bltn[same] = work;
    return true;
  }
  if (place > kBltnMax) return false;  // full, and it would sort last
  m.BltnCnt = std::min(m.BltnCnt + 1, kBltnMax);
  // In a full table the last record is lost: with place 5, records 5 to 22 move to 6 to 23.
  // Copying from the end down moves each record before it is overwritten.
  for (int k = m.BltnCnt; k > place; --k) m.Bltn[k] = m.Bltn[k - 1];
  m.Bltn[place] = work;
  return true;
}

void ShowBltns(Station& st) {
  auto& m = st.msg;
  auto& scr = st.scr();
  // Uses the separators counted by the previous drawing, so it must come before the counter is
  // cleared.
  const bool seps = m.bltnSeps + m.BltnCnt <= 22 || st.core.ScrRows == 43;
  m.bltnSeps = 0;
  scr.Cls();
  st.pages.Page = Page::Bltns;
  const int h = scr.CellHeight();
  scr.Box(0, h - 3, 639, st.core.ScrRows * h - 1, kBltnColour);
  PrintAt(st, 2, 3, " BULLETINS OF GENERAL INTEREST  ", 15, 0);
  PrintAt(st, 2, 52, " alt-E to ERASE Bltns ", 15, 0);
  int row = 4;
  std::string prev;
  for (int k = 1; k <= m.BltnCnt; ++k) {
    const std::string sender(m.Bltn[k].cols(1, 4));
    if (seps && sender != prev) {
      ++row;  // a blank line before each new sender
      ++m.bltnSeps;
    }
    prev = sender;
    PrintAt(st, row++, 1, m.Bltn[k].str(), 15, 0);
  }
  m.newBltn = false;
}

void EraseBltns(Station& st) {
  // The records themselves stay, but the loops here stop at BltnCnt and no longer reach them.
  st.msg.BltnCnt = 0;
  ShowBltns(st);
}

}  // namespace zova::messaging
