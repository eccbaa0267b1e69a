// Backups are edited by hand and copied between stations: the input is one, loaded (the
// first byte chooses Load or Append, into an empty station or one that has heard others).
// The tables keep their limits whatever the file holds, and a backup saved from the result,
// loaded into an empty station and saved again, is the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "files/backup.h"
#include "files/config.h"
#include "test_station.h"

using namespace zova;
using namespace zova::files;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void Own(Station& s) {
  BuildOwnRecords(s, "N0OWN");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::TestStation* ts = new test::TestStation;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  Station a(ts->plat());
  Own(a);
  if (flags & 2) {  // a station that has heard others
    a.tbl.LList[1] = "K1AAA     151200 >hello";
    a.tbl.PList[1] = "K1AAA     151200 @151200/4200.00N/07100.00W>x";
    a.tbl.LCnt = a.tbl.PCnt = 1;
    a.tbl.HrSlots = 1;
    a.tbl.Heard[1][1] = 3;
    a.msg.Mail[1] = "mail";
    a.msg.MailIdx = 1;
  }
  LoadBackup(a, text, flags & 1);
  const auto& t = a.tbl;
  Check(t.LCnt >= 0 && t.LCnt <= 78 && t.PCnt >= 0 && t.PCnt <= 78);
  Check(t.AllCnt >= 0 && t.AllCnt <= 79 && t.HrSlots >= 0 && t.HrSlots <= 22);
  Check(a.msg.MailIdx >= 0 && a.msg.MailIdx <= 23 && a.msg.OutCnt <= 8 && a.msg.InCnt <= 22);
  for (int s = 1; s <= t.HrSlots; ++s)
    for (int i = 1; i <= t.LCnt; ++i) Check(t.Heard[s][i] >= 0 && t.Heard[s][i] <= 99);
  Check(a.view.Range > 0 && a.view.Range <= 65536);
  for (int i = 1; i <= t.PCnt; ++i) Check(t.PList[i].col(18) != '+');

  const std::string saved = BackupText(a);
  Station b(ts->plat());
  Own(b);
  LoadBackup(b, saved, false);
  Check(BackupText(b) == saved);
  return 0;
}
