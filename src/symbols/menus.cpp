// The symbol menus and the symbol chart. A menu step names its symbols by the capital
// letters of its prompt; the key's place in the key string picks the code at the same
// place of the code string. Three keys open a further menu instead of giving a code.
#include "symbols/menus.h"

#include <algorithm>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "platform/keys.h"
#include "symbols/symbols.h"

namespace zova::symbols {

namespace {

struct Group;

// A key that opens another group instead of giving its code.
struct Chain {
  char key;
  const Group* next;
};

struct Group {
  std::string_view prompt;
  std::string_view keys;
  std::string_view codes;
  const Chain* chains;  // ends with key 0
};

constexpr Chain kNoChains[] = {{0, nullptr}};

constexpr Group kLetters = {"SELECT VEHICLE LETTER between A - J", "ABCDEFGHIJ", "ABCDEFGHIJ",
                            kNoChains};
constexpr Chain kVehicleChains[] = {{'L', &kLetters}, {0, nullptr}};
constexpr Group kVehicles = {
    "VEHICLES:  Amblnce, Bus, Car, Firetrk, Jeep, LETTERS, Police, RV, Truck, Van",
    "ABCFJLPRTV", "aU>fj.PRkv", kVehicleChains};
constexpr Chain kMobileChains[] = {{'V', &kVehicles}, {0, nullptr}};
constexpr Group kMobiles = {
    "MOBILES:  Air Balloon Helo Jet biKe Orbiting Pwrboat Rail Sail Vehicls...", "ABHJKOPRSV",
    "'OX^bSs=Y.", kMobileChains};
constexpr Group kStorms = {
    "STORMS:  Advisry, Emrgncy, Floods, Gale, Hurricane, torNado, Quake, Tstorm", "AEFGHNQT",
    "<!wg@tQT", kNoChains};
constexpr Chain kWeatherChains[] = {{'S', &kStorms}, {0, nullptr}};
constexpr Group kWeather = {
    "WEATHER: Cloudy slEEt Fog NWS snOw Prtlycdy Rain Storms... $unny Wx-rept", "CEFNOPRS$W",
    "(e{W*p\".$_", kWeatherChains};
constexpr Group kBuildings = {"BUILDINGS:  FireDept, Hospital, Lighthouse, QTH, School, Yagi-qth",
                              "FHLQSY", "dhL-Ky", kNoChains};
constexpr Group kSpecial = {"SPECIAL:  Ant, Buoy, IOTA, Milepost, School, VorTac", "ABIMSV",
                            "rNimKV", kNoChains};
constexpr Group kObjects = {
    "OBJECTs: 0-9, Area, Bars, Circle, Dot, Hump, J, Kross, Quake, U, X, Z",
    "0123456789ABCDHJKQUXZ", "0123456789l!o/),+Qu.z", kNoChains};
constexpr Group kPacket = {
    "PACKET TYPES:  BBS, Digi, Gate, Mbox, Node, Portable, QTH, TcpIp, dXcluster", "BDGMNPQTX",
    "[#&]x;-}%", kNoChains};
// The top level: three keys give a code at once, the others open a group.
constexpr Chain kTopChains[] = {{'B', &kBuildings}, {'M', &kMobiles}, {'O', &kObjects},
                                {'P', &kPacket},    {'S', &kSpecial}, {'W', &kWeather},
                                {0, nullptr}};
constexpr Group kTop = {"SYMBOLS:  Bldings, DF, Fire, Mobiles, Objects, Packet, Special, WX",
                        "DFLBMOPSW", "\\:L......", kTopChains};

}  // namespace

std::string MenuKey(Station& st, std::string_view prompt) {
  const int row = PromptRow(st);
  ClearRow(st, row);
  PrintAt(st, row, 1, " " + std::string(prompt) + " ? _", 14, 0);
  const double start = st.Timer();
  std::string k;
  for (;;) {
    k = st.plat.InKey();
    if (!k.empty()) break;
    double now = st.Timer();
    if (now < start) now += 86400;  // the clock went past midnight
    const double left = kMenuKeySeconds - (now - start);
    if (left <= 0) break;
    st.plat.Wait(std::min(left, 0.5));
  }
  ClearRow(st, row);
  if (k.size() != 1 || k[0] == keys::kEnter) return "";
  return basic::UCase(k);
}

std::string SymbolMenu(Station& st) {
  const Group* g = &kTop;
  for (;;) {
    const std::string k = MenuKey(st, g->prompt);
    if (k.empty()) return "";
    const size_t at = g->keys.find(k[0]);
    if (at == std::string_view::npos) return "";
    const Group* next = nullptr;
    for (const Chain* c = g->chains; c->key; ++c)
      if (c->key == k[0]) next = c->next;
    if (!next) return std::string(1, g->codes[at]);
    g = next;
  }
}

ChartPoint SymChartPoint(const Station& st, int code) {
  const float yf = st.view.YFac;
  return {(code * 50 - 1500) % 600 + 35, 14 * yf + yf * float(3 * code - 90)};
}

void SymChart(Station& st) {
  auto& cv = st.scr();
  cv.Cls();
  PrintAt(st, 1, 1, "ASCII ORDER OF ");
  PrintAt(st, 2, 1, "ZOVA  SYMBOLS: ");
  for (int code = 33; code <= 125; ++code) {
    const ChartPoint p = SymChartPoint(st, code);
    DrawSymbol(st, char(code), 0, 0, float(p.x), p.y, 14, 0);
  }
  cv.Box(0, 0, 639, int(334 * st.core.VScale), 15);
}

}  // namespace zova::symbols
