// Outgoing lines: numbering, the line format, one unacknowledged line per addressee, the
// retry intervals on the fake clock, the XMT filters, the composition dialog with its
// proposals, path prefix, LOG note and SLAVE rule, and the full queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "messaging/msg_station.h"
#include "messaging/outgoing.h"
#include "messaging/pages.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"

namespace zova {

using namespace zova::transmit;
using namespace zova::messaging;

namespace {

using test::MsgStation;

// Lines take their number from the same counter that NextMsgNum steps, so the ten calls, ending on
// 1, make the first queued line below number 2. The cases also pin the format: the addressee is
// upper-cased and padded to nine, a text under six characters gets four blanks before the brace,
// and one over 67 is cut.
TEST(Outgoing, NumbersRunOneToNineAndShortTextsArePadded) {
  MsgStation s;
  auto& m = s.st().msg;
  std::vector<int> numbers;
  for (int i = 0; i < 10; ++i) numbers.push_back(NextMsgNum(s.st()));
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
  struct Case {
    std::string text, line;
  } cases[] = {
      {"abc", "To N0DEMO   :abc    {2"},
      {"abcde", "To N0DEMO   :abcde    {3"},
      {"abcdef", "To N0DEMO   :abcdef{4"},
      {std::string(70, 'x'), "To N0DEMO   :" + std::string(67, 'x') + "{5"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(s.Queue("n0demo", c.text));
    EXPECT_EQ(m.OutMsg[m.OutCnt], c.line);
    m.OutMsg[m.OutCnt] = "To DONE     :*ACK* {0";  // out of the way of the next one
  }
  // The log keeps ">" where the outgoing line has "To ", and its newest entry is the last line
  // sent, number 5.
  EXPECT_EQ(std::string(s.st().tbl.AllBcns[s.st().tbl.AllCnt].trimmed()), ">N0DEMO   :" + std::string(67, 'x') + "{5");
}

// Each interval is one and a half times the last plus 2, capped at MaxPer: 8 gives 14 at the first
// send, then 23, 36.5, 56.75 and 87.125; the next would be 132.6875 and is held at 100.
TEST(Outgoing, RetryIntervalsGrowToTheMaximum) {
  MsgStation s;
  auto& st = s.st();
  st.tx.MaxPer = 100;
  ASSERT_TRUE(s.Queue("N0DEMO", "are you there"));
  ASSERT_EQ(s.Count("are you there"), 1) << "sent at once";
  std::vector<double> pers;
  for (int i = 0; i < 7; ++i) {
    const double due = st.msg.MsgNextTx[1];
    // Read before the pass that sends, because sending replaces it with the longer interval.
    // pers[i] is thus the wait between copy i + 1 and copy i + 2.
    pers.push_back(st.msg.MsgPer[1]);
    // Not before it is due...
    s.ts.clock().Advance(due - st.Timer() - 0.5);
    // Half a second early, this pass must send nothing but still publish the due time in MsgNext.
    MsgPass(st, "");
    ASSERT_EQ(s.Count("are you there"), i + 1);
    EXPECT_NEAR(st.tx.MsgNext, due, 1e-9) << "the countdown shows the line's due time";
    // ...and at the first pass after.
    s.ts.clock().Advance(1);
    MsgPass(st, "");
    ASSERT_EQ(s.Count("are you there"), i + 2);
  }
  EXPECT_EQ(pers, (std::vector<double>{14, 23, 36.5, 56.75, 87.125, 100, 100}));
  EXPECT_TRUE(MsgPending(st));
  // The gaps between the copies on the air follow the intervals.
  auto t = s.TimesOf("are you there");
  // Eight copies leave seven gaps, so gap i pairs with pers[i - 1]. The passes run half a second
  // after the due time, so the gaps can't be compared exactly.
  for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], pers[i - 1], 6) << i;
}

TEST(Outgoing, OneUnacknowledgedLinePerAddressee) {
  MsgStation s;
  auto& st = s.st();
  // With transmission on, each line would go out as it is queued, and the choice among four
  // waiting lines would never fall to a single pass.
  st.tx.XmitOn = false;  // queue first, then one pass
  ASSERT_TRUE(s.Queue("N0DEMO", "one"));
  ASSERT_TRUE(s.Queue("N0DEMO", "two"));
  ASSERT_TRUE(s.Queue("W1AW", "three"));
  ASSERT_TRUE(s.Queue("N0DEMO", "four"));
  st.tx.XmitOn = true;
  MsgPass(st, "");
  EXPECT_EQ(s.Packets(), (std::vector<std::string>{"N0DEMO   :one    {1", "W1AW     :three    {3"}));
  // With the first one acknowledged, the second takes its turn at the next pass.
  st.msg.OutMsg[1].replace(13, 6, "*ACK* ");
  st.msg.MsgNextTx[2] = st.Timer() - 1;
  s.tnc->packets.clear();
  MsgPass(st, "");
  EXPECT_EQ(s.Packets(), std::vector<std::string>{"N0DEMO   :two    {2"});
  // Nothing goes while transmission is off.
  st.tx.XmitOn = false;
  s.tnc->packets.clear();
  s.ts.clock().Advance(100);
  MsgPass(st, "");
  EXPECT_TRUE(s.Packets().empty());
}

// "M" lets messages through, "U" bulletins, and an empty filter both. A copy sent on request
// leaves the schedule alone: the interval stays at its starting 8 and the due time does not move.
TEST(Outgoing, XmtFiltersAndNoGrowthUnderXmt) {
  struct Case {
    const char* filter;
    std::vector<std::string> want;
  } cases[] = {
      {"M", {"N0DEMO   :a message{1"}},
      {"U", {"BLN1     :a bulletin{2"}},
      {"", {"N0DEMO   :a message{1", "BLN1     :a bulletin{2"}},
  };
  for (const auto& c : cases) {
    MsgStation s;
    auto& st = s.st();
    st.tx.XmitOn = false;
    ASSERT_TRUE(s.Queue("N0DEMO", "a message"));
    ASSERT_TRUE(s.Queue("BLN1", "a bulletin"));
    // Not due by time: only the transmit-now request sends them.
    const double due = st.Timer() + 50;
    st.msg.MsgNextTx[1] = st.msg.MsgNextTx[2] = due;
    st.tx.XmitNow = true;
    MsgPass(st, c.filter);
    EXPECT_EQ(s.Packets(), c.want) << c.filter;
    EXPECT_EQ(st.msg.MsgPer[1], 8) << c.filter;
    EXPECT_EQ(st.msg.MsgPer[2], 8) << c.filter;
    EXPECT_EQ(st.msg.MsgNextTx[1], due) << c.filter;
    EXPECT_EQ(st.msg.MsgNextTx[2], due) << c.filter;
    // The own bulletin is in the table whether it went out or not.
    EXPECT_EQ(st.msg.BltnCnt, 1) << c.filter;
  }
}

TEST(Outgoing, AlternatePathPrefix) {
  MsgStation s;
  auto& st = s.st();
  // The first word is the code and the rest, with its leading blank, is the path that later shows
  // up in TncPath.
  ASSERT_GT(SaveAltPath(st, "NW VIA WIDE2-2"), 0);
  // The code prefix is three characters like "To ", so the text keeps its offset in the line. Each
  // line in this test has a different addressee, otherwise the first would hold back the others.
  ASSERT_TRUE(s.Queue("N0DEMO", "via the north", "NW "));
  EXPECT_EQ(st.tx.TncPath, " VIA WIDE2-2");
  EXPECT_EQ(s.Packets(), std::vector<std::string>{"N0DEMO   :via the north{1"});
  // A code with no stored path leaves the TNC's path as it was.
  ASSERT_TRUE(s.Queue("W1AW", "unknown code", "ZZ "));
  EXPECT_EQ(st.tx.TncPath, " VIA WIDE2-2");
  EXPECT_EQ(s.Count("unknown code"), 1);
  // The normal prefix goes back to the UNPROTO path.
  ASSERT_TRUE(s.Queue("K1ABC", "normal path"));
  EXPECT_EQ(st.tx.TncPath, st.tx.UnPath);
}

TEST(Outgoing, MidnightRebaseAndCountdownField) {
  MsgStation s;
  auto& st = s.st();
  ASSERT_TRUE(s.Queue("N0DEMO", "late night"));
  EXPECT_TRUE(MsgPending(st));
  MsgRebase(st);
  // The first send left an interval of 14. After the rebase the due time is that interval counted
  // from zero, as the timer restarts at midnight.
  EXPECT_EQ(st.msg.MsgNextTx[1], 14);
  st.msg.OutMsg[1].replace(13, 6, "*ACK* ");
  MsgPass(st, "");
  EXPECT_FALSE(MsgPending(st));
}

// The composition dialog, driven by keys.
struct Compose {
  std::string to;       // the addressee reply
  std::string text;     // the text reply
};

// Both replies must be typed ahead, because ComposeMessage runs the whole dialog within one call.
void RunCompose(MsgStation& s, const Compose& c) {
  s.Type(c.to);
  s.Type(c.text);
  ComposeMessage(s.st());
}

// The table fixes the order of proposals: the map choice comes before the previous addressee, and
// a previous bulletin is proposed with its digit advanced, 9 wrapping to 0. A line can be queued
// yet not sent, as in "previous addressee proposed", where the earlier line to N0DEMO is still
// unacknowledged.
TEST(Compose, ProposalsPrefixLogAndSlave) {
  struct Case {
    const char* name;
    std::function<void(MsgStation&)> set;
    Compose answer;
    std::string proposal;  // the proposed addressee
    std::string queued;    // the new line, "" = nothing queued
    std::string sent;      // the packet sent, "" = none
  } cases[] = {
      {"typed addressee", [](MsgStation&) {}, {"n0demo", "hello"}, "         ", "To N0DEMO   :hello    {1",
       "N0DEMO   :hello    {1"},
      {"newest sender proposed",
       [](MsgStation& s) {
         // Received lines fill the slots from 1, so the one at InCnt, from K9XYZ, is the newest
         // and its sender is proposed.
         s.st().msg.InMsg[1] = "W1AW     :hi{1";
         s.st().msg.InMsg[2] = "K9XYZ    :yo{2";
         s.st().msg.InCnt = 2;
       },
       {"", "reply here"}, "K9XYZ    ", "To K9XYZ    :reply here{1", "K9XYZ    :reply here{1"},
      {"previous addressee proposed", [](MsgStation& s) { s.Queue("N0DEMO", "earlier"); }, {"", "more text"},
       "N0DEMO   ", "To N0DEMO   :more text{2", ""},
      {"map choice first",
       [](MsgStation& s) {
         s.Queue("N0DEMO", "earlier");
         // target is an index into PList, and the first nine characters of the record are the
         // callsign that gets proposed.
         s.st().tbl.PList[3] = "KD4ABC    rest of the record";
         s.st().msg.target = 3;
       },
       {"", "to the map one"}, "KD4ABC   ", "To KD4ABC   :to the map one{2", "KD4ABC   :to the map one{2"},
      {"bulletin digit advanced", [](MsgStation& s) { s.Queue("BLN3", "first bulletin"); }, {"", "next"},
       "BLN4     ", "To BLN4     :next    {2", "BLN4     :next    {2"},
      {"bulletin digit wraps", [](MsgStation& s) { s.Queue("BLN9", "ninth"); }, {"", "tenth"}, "BLN0     ",
       "To BLN0     :tenth    {2", "BLN0     :tenth    {2"},
      {"path prefix", [](MsgStation& s) { SaveAltPath(s.st(), "NW VIA WIDE2-2"); }, {" n0demo/nw", "via nw"},
       "         ", "NW N0DEMO   :via nw{1", "N0DEMO   :via nw{1"},
      {"empty text cancels", [](MsgStation&) {}, {"n0demo", ""}, "         ", "", ""},
      {"slave may not message", [](MsgStation& s) { s.st().mode.NetRole = -1; }, {"n0demo", "hi there"}, "         ",
       "", ""},
      {"slave may bulletin", [](MsgStation& s) { s.st().mode.NetRole = -1; }, {"bln1", "for all"}, "         ",
       "To BLN1     :for all{1", "BLN1     :for all{1"},
      {"log note", [](MsgStation&) {}, {"log", "net opened"}, "         ", "", ""},
  };
  for (const auto& c : cases) {
    {
      MsgStation p;
      c.set(p);
      // ProposedAddressee expects OutCnt to count the new line already, so the previous line is
      // the one just below it. This runs on a station of its own, leaving the dialog's OutCnt
      // untouched.
      ++p.st().msg.OutCnt;  // the slot being composed
      EXPECT_EQ(ProposedAddressee(p.st()), c.proposal) << c.name;
    }
    MsgStation s;
    auto& m = s.st().msg;
    c.set(s);
    const int before = m.OutCnt;
    // Some set-ups queue a line that goes out at once; its packet must not count as the dialog's.
    s.tnc->packets.clear();
    RunCompose(s, c.answer);
    if (c.queued.empty()) {
      EXPECT_EQ(m.OutCnt, before) << c.name;
    } else {
      ASSERT_EQ(m.OutCnt, before + 1) << c.name;
      EXPECT_EQ(m.OutMsg[m.OutCnt], c.queued) << c.name;
    }
    std::vector<std::string> want;
    if (!c.sent.empty()) want.push_back(c.sent);
    EXPECT_EQ(s.Packets(), want) << c.name;
    // The map choice is dropped after each dialog, even a cancelled or refused one, so it cannot
    // steer the next message.
    EXPECT_EQ(m.target, -1) << c.name;
    EXPECT_EQ(s.st().pages.Page, Page::Msgs) << c.name;
  }
  // The LOG note goes to the ALL BEACONS log only.
  MsgStation s;
  RunCompose(s, {"log", "net opened"});
  EXPECT_EQ(std::string(s.st().tbl.AllBcns[s.st().tbl.AllCnt].trimmed()), ">LOG      :net opened");
}

// Two limits apply: nine unacknowledged outgoing lines are refused, and so are 22 lines in and out
// together (14 + 8), while 21 (13 + 8) still fit.
TEST(Compose, FullQueueIsRefused) {
  struct Case {
    const char* name;
    int inCnt, outCnt, acked;  // acked: how many of the outgoing lines are acknowledged
    bool queued;
  } cases[] = {
      {"12 in and 10 unacknowledged out", 12, 10, 0, false},
      {"9 unacknowledged out", 0, 9, 0, false},
      {"an acknowledged line makes room", 0, 9, 1, true},
      {"page full", 14, 8, 0, false},
      {"room on the page", 13, 8, 0, true},
  };
  for (const auto& c : cases) {
    MsgStation s;
    auto& m = s.st().msg;
    for (int i = 1; i <= c.inCnt; ++i) m.InMsg[i] = "W1AW     :in " + std::to_string(i);
    m.InCnt = c.inCnt;
    for (int k = 1; k <= c.outCnt; ++k)
      m.OutMsg[k] = std::string("To K1ABC    :") + (k <= c.acked ? "*ACK* " : "wait  ") + "{1";
    m.OutCnt = c.outCnt;
    // A refused dialog reads no replies, so keys typed for it would stay in the buffer and fail
    // the KeyWaiting check below.
    if (c.queued) {
      s.Type("n0demo");
      s.Type("hello");
    }
    ComposeMessage(s.st());
    bool found = false;
    // The whole queue is searched because erasing an acknowledged line shifts the later ones down,
    // so the new line's slot varies.
    for (int k = 1; k <= m.OutCnt; ++k) found |= m.OutMsg[k].find("hello") != std::string::npos;
    EXPECT_EQ(found, c.queued) << c.name;
    EXPECT_EQ(s.Screen().find(" *** Outgoing MSG buffer full!") != std::string::npos, !c.queued) << c.name;
    EXPECT_FALSE(s.ts.plat().KeyWaiting()) << c.name;
  }
}

// Acknowledged or rejected lines go first, wherever they stand, then the oldest message even
// behind a bulletin, then the first bulletin. Called from the composition, only the first of these
// steps applies, so an unacknowledged line is never lost to make room for a new one.
TEST(Erase, AcknowledgedFirstThenOldestMessageThenFirstLine) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool fromCompose;
    std::vector<std::string> left;
  } cases[] = {
      {"acknowledged first",
       {"To K1ABC    :wait  {1", "To BLN1     :bull  {2", "To W1AW     :*ACK* {3"}, false,
       {"To K1ABC    :wait  {1", "To BLN1     :bull  {2"}},
      {"rejected counts too", {"To K1ABC    :wait  {1", "To W1AW     :*rej* {3"}, true, {"To K1ABC    :wait  {1"}},
      {"oldest message before bulletins",
       {"To BLN1     :bull  {1", "To K1ABC    :wait  {2", "To W1AW     :more  {3"}, false,
       {"To BLN1     :bull  {1", "To W1AW     :more  {3"}},
      {"composition erases acknowledged lines only", {"To K1ABC    :wait  {1"}, true, {"To K1ABC    :wait  {1"}},
      {"bulletins only: the first goes", {"To BLN1     :bull  {1", "To BLN2     :next  {2"}, false,
       {"To BLN2     :next  {2"}},
  };
  for (const auto& c : cases) {
    MsgStation s;
    auto& m = s.st().msg;
    s.st().tx.XmitOn = false;
    for (size_t k = 0; k < c.lines.size(); ++k) {
      m.OutMsg[k + 1] = c.lines[k];
      m.MsgNextTx[k + 1] = 1000 + static_cast<double>(k);
      m.MsgPer[k + 1] = 50 + static_cast<double>(k);
    }
    m.OutCnt = static_cast<int>(c.lines.size());
    const bool erased = EraseOut(s.st(), c.fromCompose);
    EXPECT_EQ(erased, c.left.size() < c.lines.size()) << c.name;
    // Slot 0 is unused, so the surviving lines start at index 1 and OutCnt must already be
    // lowered.
    std::vector<std::string> left(m.OutMsg.begin() + 1, m.OutMsg.begin() + 1 + m.OutCnt);
    EXPECT_EQ(left, c.left) << c.name;
    if (erased) {
      // The old last slot is emptied once the lines have moved down, so no stale copy stays beyond
      // OutCnt.
      EXPECT_TRUE(m.OutMsg[c.lines.size()].empty()) << c.name;
    }
  }
  // The timing moves with the lines; after only bulletins the new first line is due now.
  MsgStation s;
  auto& m = s.st().msg;
  m.OutMsg[1] = "To BLN1     :bull  {1";
  m.OutMsg[2] = "To BLN2     :next  {2";
  m.MsgNextTx[2] = s.st().Timer() + 500;
  m.MsgPer[2] = 300;
  m.OutCnt = 2;
  EraseOut(s.st(), false);
  // The second bulletin brought an interval of 300 and a due time 500 seconds off; in the first
  // slot it starts afresh at 8 and is due now, so the pass a second later sends it.
  EXPECT_EQ(m.MsgPer[1], 8);
  EXPECT_EQ(m.MsgNextTx[1], s.st().Timer());
  s.ts.clock().Advance(1);
  MsgPass(s.st(), "");
  EXPECT_EQ(s.Packets(), std::vector<std::string>{"BLN2     :next  {2"});
}

}  // namespace
}  // namespace zova
