// Backups: the file written from the tables and read back into them (own and foreign
// backups, Load and Append), the names typed for them, the save rules, damaged files, and
// the beacon log with its wrap marker.
#include "files/backup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "platform/keys.h"
#include "test_station.h"
#include "transmit/scheduler.h"

namespace zova {

using namespace zova::transmit;
using namespace zova::files;

namespace {

using test::Files;
using test::TestStation;

// Queues one key per character and then Enter, so a whole reply is waiting before the dialog that
// reads it is called. An empty text queues Enter alone, which is how the dialog test gives an
// empty answer.
void Type(TestStation& ts, const std::string& text) {
  for (char c : text) ts.plat().TypeAhead(std::string(1, c));
  ts.plat().TypeAhead(std::string(1, keys::kEnter));
}

void OwnStation(Station& s, const char* call) {
  BuildOwnRecords(s, call);
}

// A station that has heard three others, with messages, MAIL, beacons and heard counts.
void Busy(Station& s) {
  // The own call goes in first because the backup writes an own "l" line ahead of the stations,
  // and because a load compares calls to tell an own backup from a foreign one. The loop below
  // therefore fills the tables from place 1, and LCnt of 3 leaves the own entry out.
  OwnStation(s, "N0OWN");
  auto& t = s.tbl;
  const char* calls[] = {"K1AAA", "W2BBB-9", "N3CCC"};
  for (int i = 1; i <= 3; ++i) {
    // Call10 pads the call to ten columns, so the time starts in column 11 of each record, as in
    // "K1AAA     1200 all beacons line".
    t.LList[i] = Call10(calls[i - 1]) + "151200 >beacon text " + std::to_string(i);
    t.PList[i] = Call10(calls[i - 1]) + "151200 @151200/4200.00N/07100.00W>comment";
    t.AllBcns[i] = Call10(calls[i - 1]) + "1200 all beacons line";
  }
  t.LCnt = t.PCnt = t.AllCnt = 3;
  t.HrSlots = 2;
  // The first index is the time slot and the second the station's row; row 0 holds the time of the
  // slot. Heard[2][2] = 99 is thus the count of W2BBB-9, the second station, in the second slot,
  // and is saved as "h,W2BBB-9   , 0 , 99 , 999".
  t.Heard[1][0] = 11;
  t.Heard[2][0] = 12;
  t.Heard[1][1] = 5;
  t.Heard[2][2] = 99;
  t.Heard[2][3] = 1;
  s.msg.Mail[4] = "K1AAA>W2BBB:newest mail";
  s.msg.Mail[5] = "K1AAA>W2BBB:oldest mail";
  // MailIdx points at the newest line of the ring. The place after it, 5, is the oldest, so a save
  // runs from 5 up to the end and then from 1 to 4.
  s.msg.MailIdx = 4;
  s.msg.OutMsg[1] = "   K1AAA    :hello there{1";
  s.msg.OutCnt = 1;
  s.msg.InMsg[1] = "W2BBB    :hi back";
  s.msg.InCnt = 1;
  // Both numbers are exact in binary, so the text of the "c" line shows them without rounding
  // digits.
  s.view.CenLat = 42.25f;
  s.view.CenLon = 71.5f;
  s.view.Range = 64;
}

TEST(Backup, FormatOfEveryTag) {
  TestStation ts;
  Busy(ts.st());
  const std::string text = BackupText(ts.st());
  // Most pieces start with the end of the line before and several run over two or three lines, so
  // they check the order of the tags as well as each format: the messages sent and received come
  // between the stations and the P-List, and the heard counts follow the newest mail.
  const char* lines[] = {
      "c, 42.25 , 71.5 , 64 \r\n",
      "\r\nl,N0OWN     000000 @000000/ZOVA 7.2b on line.\r\nl,K1AAA",  // own first
      "\r\ns,   K1AAA    :hello there{1\r\nt,W2BBB    :hi back\r\np,K1AAA",
      "\r\na,K1AAA     1200 all beacons line\r\n",
      // The MAIL ring oldest first: the line after the newest (5) comes first.
      "\r\nr,K1AAA>W2BBB:oldest mail\r\nr,\r\n",
      "\r\nr,K1AAA>W2BBB:newest mail\r\nh,TIME      , 11 , 12 , 999\r\n",
      "\r\nh,K1AAA     , 5 , 0 , 999\r\nh,W2BBB-9   , 0 , 99 , 999\r\nh,N3CCC     , 0 , 1 , 999\r\n",
  };
  for (const char* l : lines) EXPECT_NE(text.find(l), std::string::npos) << l << "\n" << text;
  // Counts the "r" lines by the line end before the tag. Busy fills two places of the mail ring
  // and the other 21 are written as blank "r," lines, so the total is 23 whatever the ring holds.
  size_t r = 0;
  for (size_t at = text.find("\nr,"); at != std::string::npos; at = text.find("\nr,", at + 1)) ++r;
  EXPECT_EQ(r, 23u);
}

// Comparing the two saved texts covers every table the file carries at once; the checks after it
// pin single values, so that an error made alike in saving and loading would still show. The last
// argument of LoadBackup chooses between Load (false) and Append (true).
TEST(Backup, SavedLoadedIntoAnEmptyStationAndSavedAgainIsTheSame) {
  TestStation a, b;
  Busy(a.st());
  const std::string text = BackupText(a.st());
  OwnStation(b.st(), "N0OWN");
  // The result tells whose backup it was: true here because both stations have the call N0OWN,
  // false in the next test where the calls differ.
  EXPECT_TRUE(LoadBackup(b.st(), text, false));
  EXPECT_EQ(BackupText(b.st()), text);
  auto& t = b.st().tbl;
  EXPECT_EQ(t.LCnt, 3);  // the own entry stays the station's own
  // The saver's own entry is not added to the stations here, so their rows do not move and the
  // count stays at the index Busy gave it.
  EXPECT_EQ(t.Heard[2][2], 99);
  EXPECT_EQ(b.st().msg.OutCnt, 1);
  EXPECT_EQ(b.st().msg.InMsg[1], "W2BBB    :hi back");
  EXPECT_FLOAT_EQ(b.st().view.Range, 64);
}

TEST(Backup, AnotherStationsBackupComesWithoutItsMessages) {
  TestStation a, b;
  Busy(a.st());
  OwnStation(b.st(), "K9ZZZ");
  EXPECT_FALSE(LoadBackup(b.st(), BackupText(a.st()), false));
  auto& t = b.st().tbl;
  EXPECT_EQ(b.st().msg.OutCnt, 0);
  EXPECT_EQ(b.st().msg.InCnt, 0);
  // The saver's own entry is a station here, so its heard rows follow their stations.
  ASSERT_EQ(t.LCnt, 4);
  EXPECT_EQ(t.LList[1].cols(1, 10), "N0OWN     ");
  EXPECT_EQ(t.LList[2].cols(1, 10), "K1AAA     ");
  // With the saver now in row 1, K1AAA moves from row 1 to row 2, and its count of 5 must move
  // from Heard[1][1] to Heard[1][2]. Row 1 stays at 0, since the file has no "h" line for the
  // saver itself.
  EXPECT_EQ(t.Heard[1][2], 5);
  EXPECT_EQ(t.Heard[2][3], 99);
  EXPECT_EQ(t.Heard[1][1], 0);
  // The 23 "r" lines, blank ones included, fill the ring from place 1 with the oldest first, so
  // the newest ends in place 23 and not in place 4 where the saver had it.
  EXPECT_EQ(b.st().msg.MailIdx, 23);
}

TEST(Backup, AppendAddsStationsAndKeepsMessagesMailAndHeardCounts) {
  TestStation a, b;
  Busy(a.st());
  auto& s = b.st();
  OwnStation(s, "N0OWN");
  // This station gets one entry of its own in each table that Append must respect, so a replaced
  // table can be told from an extended one.
  s.tbl.LList[1] = "KA0MINE   151100 >mine";
  s.tbl.PList[1] = "KA0MINE   151100 @151100/4100.00N/07000.00W>mine";
  s.tbl.LCnt = s.tbl.PCnt = 1;
  s.tbl.HrSlots = 1;
  s.tbl.Heard[1][0] = 9;
  s.tbl.Heard[1][1] = 7;
  s.msg.Mail[1] = "mine";
  s.msg.MailIdx = 1;
  s.msg.InMsg[1] = "KA0MINE  :kept";
  s.msg.InCnt = 1;
  LoadBackup(s, BackupText(a.st()), true);
  // One entry was there and three came from the file; the new ones follow the old, so K1AAA is at
  // place 2.
  EXPECT_EQ(s.tbl.PCnt, 4);
  EXPECT_EQ(s.tbl.PList[2].cols(1, 5), "K1AAA");
  EXPECT_EQ(s.tbl.LCnt, 4);  // the saver's own entry is this station's: not added
  EXPECT_EQ(s.tbl.AllCnt, 3);
  EXPECT_EQ(s.tbl.HrSlots, 1);
  EXPECT_EQ(s.tbl.Heard[1][0], 9);
  EXPECT_EQ(s.tbl.Heard[1][1], 7);
  // Row 2 now belongs to the appended K1AAA. Its count of 5 in the file is not taken, because the
  // slots here keep this station's own times and the file's counts belong to other ones.
  EXPECT_EQ(s.tbl.Heard[1][2], 0);
  EXPECT_EQ(s.msg.MailIdx, 1);
  EXPECT_EQ(s.msg.Mail[1].trimmed(), "mine");
  EXPECT_EQ(s.msg.InCnt, 1);
  EXPECT_EQ(s.msg.InMsg[1], "KA0MINE  :kept");
  EXPECT_EQ(s.msg.OutCnt, 0);
}

TEST(Backup, AnOwnUplinkComesBackAsAnOrdinaryObject) {
  TestStation ts;
  LoadBackup(ts.st(), "p,MYOBJ     151200 +151200/4200.00N/07100.00W>x\r\np,OTHER     151200 @151200/4200.00N/07100.00W>y\r\n", false);
  // Columns count from 1: ten for the call and seven for the time with its blank put the sign in
  // column 18. A '+' there is turned into '*' on loading, while the '@' of the second record
  // stays.
  EXPECT_EQ(ts.st().tbl.PList[1].col(18), '*');
  EXPECT_EQ(ts.st().tbl.PList[2].col(18), '@');
}

TEST(Backup, DamagedFilesKeepTheTablesLimits) {
  std::string many;
  // A hundred lines of each kind are more than any of these tables takes: 78 stations, 78 P-List
  // entries, 48 beacon lines and 23 mail lines.
  for (int i = 1; i <= 100; ++i) {
    std::string n = std::to_string(i);
    many += "l,L" + n + "\r\np,P" + n + "\r\na,A" + n + "\r\nr,R" + n + "\r\n";
  }
  // Forty counts without the closing 999, so the reader has to stop at its own limit of 22 slots
  // and not at a mark in the line.
  std::string wide = "h,TIME      ,";
  for (int i = 0; i < 40; ++i) wide += " 5 ,";
  struct Case {
    const char* name;
    std::string text;
    int lcnt, pcnt, allcnt, mail, slots;
  };
  // The numbers are the counts left after loading. A line cut short still gives its entry, a line
  // of 5000 characters gives one record, and a line with a blank call gives none. Fields that are
  // no numbers still take up a slot, so "ab,cd, 999" counts two.
  const Case cases[] = {
      {"more entries than the tables hold", many, 78, 78, 48, 23, 0},
      {"a heard line without its end", "l,SAVER\r\nl,K1AAA\r\n" + wide + "\r\nh,K1AAA     ,500,-3,x\r\n", 2, 0, 0, 0, 22},
      {"truncated in the middle of a line", "c, 1 , 2 ,\r\nl,K1AAA     15", 1, 0, 0, 0, 0},
      {"lines far longer than a record", "p," + std::string(5000, 'X') + "\r\na," + std::string(5000, 'Y'), 0, 1, 1, 0, 0},
      {"untagged, blank and odd lines", "\r\n,\r\nzz,1\r\np\r\nl,\r\np,         blank call\r\n\x01\x02\r\n", 0, 0, 0, 0, 0},
      {"numbers that are text or out of range", "c,north,west,far\r\nc,1e999,5,5\r\nc,99,5,5\r\nh,TIME      ,ab,cd, 999\r\n", 0, 0, 0, 0, 2},
  };
  for (const auto& c : cases) {
    TestStation ts;
    auto& s = ts.st();
    // None of the "c" lines in the cases starts with 10, so a latitude taken from one of them
    // would show.
    s.view.CenLat = 10;
    LoadBackup(s, c.text, false);
    EXPECT_EQ(s.tbl.LCnt, c.lcnt) << c.name;
    EXPECT_EQ(s.tbl.PCnt, c.pcnt) << c.name;
    EXPECT_EQ(s.tbl.AllCnt, c.allcnt) << c.name;
    EXPECT_EQ(s.msg.MailIdx, c.mail) << c.name;
    EXPECT_EQ(s.tbl.HrSlots, c.slots) << c.name;
    EXPECT_FLOAT_EQ(s.view.CenLat, 10) << c.name;  // no view taken from a broken "c" line
    EXPECT_GT(s.view.Range, 0) << c.name;
  }
  // The full tables overwrite their last place: the newest line is there.
  TestStation ts;
  // P78 to P100 all land in place 78, which leaves P77 untouched below it. The mail behaves the
  // same while loading: a ring that wrapped would have put R100 in place 8, since 100 is four
  // rounds of 23 and 8 more.
  LoadBackup(ts.st(), many, false);
  EXPECT_EQ(ts.st().tbl.PList[78].trimmed(), "P100");
  EXPECT_EQ(ts.st().tbl.AllBcns[48].trimmed(), "A100");
  EXPECT_EQ(ts.st().msg.Mail[23].trimmed(), "R100");
  EXPECT_EQ(ts.st().tbl.PList[77].trimmed(), "P77");
  // Heard counts saturate as they do when counted.
  TestStation h;
  // The saver's "l" line takes row 1 and K1AAA row 2. Its counts 500 and -3 are held to the range
  // 0 to 99 and become 99 and 0.
  LoadBackup(h.st(), "l,SAVER\r\nl,K1AAA\r\n" + wide + "\r\nh,K1AAA     ,500,-3,x\r\n", false);
  EXPECT_EQ(h.st().tbl.Heard[1][2], 99);
  EXPECT_EQ(h.st().tbl.Heard[2][2], 0);
  EXPECT_EQ(h.st().tbl.Heard[1][1], 0);  // the saver's own entry had no counts
}

TEST(Backup, NamesTypedForSaveAndLoad) {
  struct SaveCase {
    const char* reply;
    const char* want;
  };
  // Replies are trimmed and put in capitals, and an empty one takes the default. A name whose last
  // dot has two or three characters after it keeps them as its extension; "a.b" has only one and
  // so gets .BK added.
  const SaveCase saves[] = {
      {"", "BK151200.BK"},        {"event", "EVENT.BK"},      {"none", "NONE.BK"},
      {"FREQ-146.79", "FREQ-146.79"}, {"a.b", "A.B.BK"},      {" fd2024.bak ", "FD2024.BAK"},
  };
  for (const auto& c : saves) EXPECT_EQ(SaveName(c.reply, "BK151200.BK"), c.want) << c.reply;

  struct LoadCase {
    bool hf;
    const char* reply;
    const char* want;
  };
  // A short number means a frequency file: four digits on VHF give FREQ1467.BK, four or five on HF
  // give HF1467.BK and HF14105.BK. Longer numbers are plain names, so the same five digits read
  // differently on the two bands. A lone "b" stands for BACKUP.BK, and an empty reply stays empty.
  const LoadCase loads[] = {
      {false, "", ""},           {false, "b", "BACKUP.BK"},       {false, "1467", "FREQ1467.BK"},
      {false, "14679", "14679.BK"}, {true, "14105", "HF14105.BK"}, {true, "1410500", "1410500.BK"},
      {true, "1467", "HF1467.BK"}, {false, "field.day", "FIELD.DAY"}, {false, "x", "X.BK"},
  };
  for (const auto& c : loads) {
    TestStation ts;
    ts.st().mode.HfBand = c.hf;
    EXPECT_EQ(LoadName(ts.st(), c.reply), c.want) << c.reply;
  }
}

TEST(Backup, SaveWritesHistoryExceptForBackupAndNothingForNone) {
  TestStation ts(Files::InMemory);
  auto& s = ts.st();
  auto& dir = ts.files();
  Busy(s);
  s.tbl.Stamp = "151200";
  // The track history is written only when its memory holds something, so one record is put there;
  // without it the check for the TK file at the end would fail.
  s.tbl.TrackMem[1] = s.tbl.PList[1];
  s.tbl.TrackCnt = 1;
  // No BAKS folder: silently nothing.
  EXPECT_EQ(SaveBackupAs(s, "BAKS\\EVENT.BK"), 76);
  // The missing folder is not created either: the root is still empty after the save has returned
  // 76.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
  for (const char* d : {"BAKS", "HSTS", "LOGS"}) dir.PutFolder(d);
  EXPECT_EQ(SaveBackupAs(s, "BAKS\\NONE.BK"), 0);
  EXPECT_EQ(dir.Entries("BAKS"), std::vector<std::string>{});
  EXPECT_EQ(SaveBackupAs(s, "BAKS\\BACKUP.BK"), 0);
  EXPECT_EQ(dir.Text("BAKS/BACKUP.BK"), BackupText(s));
  EXPECT_EQ(dir.Entries("HSTS"), std::vector<std::string>{});
  EXPECT_EQ(dir.Entries("LOGS"), std::vector<std::string>{});
  // Another name writes both histories even with logging off.
  ASSERT_FALSE(s.mode.logging);
  EXPECT_EQ(SaveBackupAs(s, "BAKS\\EVENT.BK"), 0);
  EXPECT_TRUE(dir.Text("BAKS/EVENT.BK"));
  // The stamp 151200 gives both histories their names, BL for the beacon log and TK for the track.
  EXPECT_EQ(dir.Text("LOGS/BL151200.LOG").value_or("").substr(0, 30), "K1AAA     1200 all beacons lin");
  EXPECT_TRUE(dir.Text("HSTS/TK151200.HST"));
}

TEST(Backup, AFailedSaveKeepsThePreviousBackup) {
  TestStation ts(Files::InMemory);
  auto& s = ts.st();
  Busy(s);
  ts.files().Put("BAKS/BACKUP.BK", "l,K1OLD\r\n");
  // The disk is full: the new text cannot be written, and the old file stays.
  ts.files().FailWrites(ENOSPC);
  EXPECT_NE(SaveBackupAs(s, "BAKS\\BACKUP.BK"), 0);
  // The old text must come back whole, neither emptied nor partly overwritten by the save that
  // failed.
  EXPECT_EQ(ts.files().Text("BAKS/BACKUP.BK"), "l,K1OLD\r\n");
  EXPECT_EQ(s.core.FileName, "BAKS\\BACKUP.BK");
  EXPECT_EQ(s.core.FileReason, std::strerror(ENOSPC));
  ts.files().FailWrites(0);
  EXPECT_EQ(SaveBackupAs(s, "BAKS\\BACKUP.BK"), 0);
  EXPECT_EQ(ts.files().Text("BAKS/BACKUP.BK"), BackupText(s));
}

TEST(Backup, FileSaveAndLoadDialogs) {
  TestStation ts(Files::InMemory);
  auto& s = ts.st();
  Busy(s);
  s.tbl.Stamp = "151200";
  ts.files().PutFolder("BAKS");
  // The keys have to be queued before the dialog is called, here and below, because it reads its
  // reply from them.
  Type(ts, "none");
  FileSave(s);
  EXPECT_EQ(ts.files().Entries("BAKS"), std::vector<std::string>{});
  Type(ts, "1467");  // a frequency file, on VHF
  FileSave(s);
  EXPECT_EQ(ts.files().Entries("BAKS"), std::vector<std::string>{"1467.BK"});  // saving takes names as typed

  TestStation other(Files::InMemory);
  auto& o = other.st();
  OwnStation(o, "N0OWN");
  // The second station has files of its own, so the backup is copied over. It was saved as
  // 1467.BK, but loading "1467" on VHF looks for FREQ1467.BK, hence the other name.
  other.files().Put("BAKS/FREQ1467.BK", *ts.files().Text("BAKS/1467.BK"));
  Type(other, "missing");
  FileLoad(o, false);
  EXPECT_EQ(o.tbl.PCnt, 0);
  // The name is remembered although no such file exists and nothing was loaded.
  EXPECT_EQ(o.files.lastBackup, "MISSING.BK");
  Type(other, "1467");
  FileLoad(o, false);
  EXPECT_EQ(o.tbl.PCnt, 3);
  EXPECT_EQ(o.files.lastBackup, "MISSING.BK");  // frequency files are not remembered
  EXPECT_FALSE(o.mode.fade);                    // old stations of a file do not fade at once
  // An empty reply loads nothing, so the three entries stay as they are.
  Type(other, "");
  FileLoad(o, false);
  EXPECT_EQ(o.tbl.PCnt, 3);
}

TEST(BeaconLog, WrittenWhenTheLinesLastWrittenAreAboutToScrollAway) {
  TestStation ts(Files::InMemory);
  auto& s = ts.st();
  s.tbl.Stamp = "151200";
  ts.files().PutFolder("LOGS");
  s.mode.logging = true;
  for (int i = 1; i <= 79; ++i) AddAll(s, "LINE" + std::to_string(i));
  ASSERT_EQ(s.tbl.AllCnt, 79);
  EXPECT_EQ(WriteBcnLog(s), 0);
  // The mark is the line before the newest one, LINE78 of 79. When it has moved up to place 2, the
  // lines after it are all still in the log, and the log is due to be written again.
  EXPECT_EQ(s.files.bcnWrapMark, "LINE78");
  EXPECT_FALSE(s.files.bcnLogDue);
  // 76 more lines bring LINE78 to the second place of the full log.
  int added = 0;
  while (!s.files.bcnLogDue && added < 200) AddAll(s, "NEW" + std::to_string(++added));
  // The log is full at 79 lines, so each new one moves the others up by one and LINE78 goes from
  // place 78 to place 2 in 76 steps. The limit of 200 in the loop only ends it if the log never
  // becomes due; this check then fails.
  EXPECT_EQ(added, 76);
  EXPECT_EQ(s.tbl.AllBcns[2].trimmed(), "LINE78");
  s.tbl.Stamp = "151300";
  // The step writes the log because it is due and clears the flag. The new stamp gives a second
  // file, which starts at LINE77 and so overlaps the lines up to LINE79 that the first write
  // already had.
  BeaconLogStep(s);
  EXPECT_FALSE(s.files.bcnLogDue);
  const std::string log = ts.files().Text("LOGS/BL151300.LOG").value_or("");
  EXPECT_EQ(log.substr(0, 16), "LINE77\r\nLINE78\r\n");
  // Logging off: nothing is written, a forced write still is; an empty log never.
  s.mode.logging = false;
  s.tbl.Stamp = "151400";
  WriteBcnLog(s);
  EXPECT_FALSE(ts.files().Text("LOGS/BL151400.LOG"));
  // DX mode changes the start of the file name from BL to DX.
  s.mode.DxMode = true;
  WriteBcnLog(s, true);
  EXPECT_TRUE(ts.files().Text("LOGS/DX151400.LOG"));
  s.tbl.AllCnt = 0;
  s.tbl.Stamp = "151500";
  WriteBcnLog(s, true);
  EXPECT_FALSE(ts.files().Text("LOGS/DX151500.LOG"));
}

}  // namespace
}  // namespace zova
