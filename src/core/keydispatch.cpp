// Key dispatch: one key per main-loop pass. One-character keys go through the command
// table, extended keys (NUL + scan code) through the extended-key table. The tables grow
// as the station's pages and menus are built.
#include "core/keydispatch.h"

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "lists/pages.h"
#include "maps/maps.h"
#include "platform/keys.h"

namespace zova {

namespace {

// A page key remembers its letter, so PgUp and PgDn know which list to scroll.
void PageCommand(Station& st, char letter) { st.core.LastCmd = std::string(1, letter); }

void CommandKey(Station& st, char k) {
  switch (k) {
    case 'L':
      PageCommand(st, 'L');
      ShowLatest(st, false);
      break;
    case '>':
      // The LATEST page again, with whole records; scrolling keeps the full lines.
      PageCommand(st, 'L');
      ShowLatest(st, true);
      break;
    case 'P':
      PageCommand(st, 'P');
      ShowPosits(st);
      break;
    case 'H':
      PageCommand(st, 'H');
      ShowHeardLog(st);
      break;
    case 'A':
      PageCommand(st, 'A');
      ShowAllBcns(st);
      break;
    case 'D':
      PageCommand(st, 'D');
      ShowDigis(st);
      break;
    case 'V':
      ShowView(st, true);
      break;
    case ' ':
      MapRedraw(st);
      StatusLine(st);
      StatusLine2(st);
      break;
    case keys::kTab:
      StatusLine(st);
      break;
    default:
      break;
  }
}

void ExtendedKey(Station& st, int scan) {
  switch (scan) {
    case keys::kPgUp:
      ScrollList(st, -kPageStep);  // on the map page the zoom takes these keys
      break;
    case keys::kPgDn:
      ScrollList(st, kPageStep);
      break;
    default:
      break;
  }
}

}  // namespace

bool KeyDispatch(Station& st) {
  auto& core = st.core;
  std::string key;
  if (!core.PendKey.empty()) {
    key.swap(core.PendKey);
  } else {
    key = st.plat.InKey();
  }
  if (key.empty()) return false;
  core.LastKey = key;
  if (key.size() == 1) {
    CommandKey(st, basic::UCase(key)[0]);
  } else if (key.size() == 2 && key[0] == '\0') {
    ExtendedKey(st, static_cast<unsigned char>(key[1]));
  }
  return true;
}

}  // namespace zova
