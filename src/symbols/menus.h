// Choosing a symbol: the two-level symbol menu (groups, then the group's symbols, with
// the MOBILES > VEHICLES > letters and WEATHER > STORMS chains), and the symbol chart.
#pragma once
#include <string>
#include <string_view>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::symbols {

// How long a symbol-menu step waits for its key.
inline constexpr double kMenuKeySeconds = 20;

// One key for a menu step: the prompt on the menu line (as Menu shows it), then the next
// key, upper-cased; "" for Enter, an extended key or no key within kMenuKeySeconds.
std::string MenuKey(Station& st, std::string_view prompt);

// Asks for a symbol and returns its one-character code, or "" when the step was cancelled
// or its key is not one the menu lists.
std::string SymbolMenu(Station& st);

// The symbol chart: every code from 33 to 125 drawn in code order, in colour 14.
void SymChart(Station& st);
// Where the chart draws the symbol with character code `code`.
struct ChartPoint {
  int x;
  float y;
};
ChartPoint SymChartPoint(const Station& st, int code);

}  // namespace zova::symbols
