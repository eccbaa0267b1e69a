// Key dispatch. The command table grows as the station's pages and menus are built.
#include "core/keydispatch.h"

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "maps/maps.h"
#include "platform/keys.h"

namespace zova {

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
    std::string k = basic::UCase(key);
    switch (k[0]) {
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
  return true;
}

}  // namespace zova
