// The MSGS and MAIL pages.
#include "messaging/pages.h"

#include <algorithm>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"

namespace zova::messaging {

using basic::Left;

namespace {

constexpr int kMailLines = 23;
constexpr int kMsgsColour = 13;
constexpr int kOutFg = 14, kInFg = 15;

// The result is exactly width characters, cut or filled with blanks, so a reprinted row wipes out
// a longer text that stood there.
std::string Fit(const std::string& s, size_t width) {
  std::string r = s + std::string(67, ' ');
  r.resize(width, ' ');
  return r;
}

}  // namespace

bool OnMsgsPage(const Station& st) { return st.pages.Page == Page::Msgs || st.core.Display == "CGA"; }

std::string WithoutNumber(const std::string& line) {
  const size_t n = line.size();
  // Only a single character after the brace counts: "hi{7" gives "hi", but "hi{12" comes back
  // whole.
  return n >= 2 && line[n - 2] == '{' ? line.substr(0, n - 2) : line;
}

void ShowMsgs(Station& st) {
  auto& m = st.msg;
  auto& scr = st.scr();
  const int h = scr.CellHeight();
  const int last = st.core.ScrRows;
  if (st.pages.Page != Page::Msgs && st.core.Display != "CGA") {
    scr.Cls();
    st.pages.Page = Page::Msgs;
    scr.Box(0, h - 3, 639, last * h - 1, kMsgsColour);
    PrintAt(st, 2, 4, " ALL MESSAGES TO/FROM YOU ", 15, 0);
    PrintAt(st, 4, 1, " You may have a max of 10 outgoing  or 23 incoming lines until the screen fills.", 11, 0);
    PrintAt(st, 5, 1, " Then msgs will be REJected.   Use E to erase your lines or  K to kill old msgs.", 11, 0);
    PrintAt(st, 6, 1, " For minimum QRM,  please choose the minimum  UNPROTO  path for real time chats.", 11, 0);
  }
  // Both groups are stacked upwards from the bottom, outgoing above incoming. With 25 rows, 3 in
  // and 2 out, outgoing lines take rows 19-20 and incoming ones 21-23.
  const int outTop = last - 1 - m.InCnt - m.OutCnt;
  for (int k = 1; k <= m.OutCnt; ++k)
    PrintAt(st, outTop + k - 1, 1, Fit(WithoutNumber(m.OutMsg[k]), 80), kOutFg, 0);
  // Reached only on CGA, since other displays have switched the page to Msgs above.
  if (st.pages.Page == Page::View) return;
  const int inTop = last - 1 - m.InCnt;
  for (int k = 1; k <= m.InCnt; ++k)
    PrintAt(st, inTop + k - 1, 1, Fit("Fm " + WithoutNumber(m.InMsg[k]), 77), kInFg, 0);
  // The line between the two groups (reprinted rows cover the one of an earlier drawing).
  const int y = (inTop - 1) * h - 1;
  if (y > 0) scr.Line(1, y, 638, y, kMsgsColour);
}

void KillOldest(Station& st) {
  auto& m = st.msg;
  // Taken before the count drops: the shorter stack starts one row lower, so ShowMsgs would leave
  // the old top row standing.
  const int oldTop = st.core.ScrRows - 1 - m.InCnt - m.OutCnt;
  if (m.InCnt > 0) {
    for (int k = 1; k < m.InCnt; ++k) {
      m.InMsg[k] = m.InMsg[k + 1];
      // The counts move with their lines because RxMessage pairs them by index.
      m.InDupes[k] = m.InDupes[k + 1];
    }
    m.InMsg[m.InCnt].clear();
    m.InDupes[m.InCnt] = 0;
    --m.InCnt;
  }
  if (st.pages.Page == Page::Msgs && oldTop >= 1) ClearRow(st, oldTop);
  ShowMsgs(st);
}

void ShowMail(Station& st) {
  auto& m = st.msg;
  auto& scr = st.scr();
  scr.Cls();
  st.pages.Page = Page::Mail;
  int row = 1;
  for (int i = 1; i <= kMailLines; ++i) {
    // MailIdx is the newest slot, so reading starts just after it: with MailIdx 5 the order is 6
    // to 23, then 1 to 5.
    int k = (std::max(0, m.MailIdx) + i - 1) % kMailLines + 1;
    PrintAt(st, row++, 1, m.Mail[k].trimmed(), 15, 0);
  }
  if (st.core.ScrRows == 43) {
    const int y = row * scr.CellHeight() - scr.CellHeight() / 2;
    scr.Line(0, y, 639, y, kMsgsColour);
    ++row;
  }
  PrintAt(st, row, 1, "          READING THE MAIL ...    (ZOVA processing continues)", kMsgsColour, 0);
}

}  // namespace zova::messaging
