// The callsign-prefix table. The station looks a key up by walking the sorted entries and
// keeping the last one not greater than the key, so each entry stands for the range of
// keys from itself to the next entry. The table is therefore built as ranges: every
// three-character call beginning is given the country of its longest prefix in the country
// file, runs of beginnings with the same position become one entry each, and when there
// are more runs than the table holds, the runs whose loss misplaces the fewest calls are
// left out (never the run of an entity's main prefix). A beginning counts once, plus ten
// times for every call of the list of active callsigns that starts with it, so that the
// common call areas of a big country weigh more than an unissued corner of the alphabet.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "datagen.h"

namespace datagen {

namespace {

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

double Number(const std::string& field, const std::string& where) {
  const char* p = field.c_str();
  char* end = nullptr;
  double v = std::strtod(p, &end);
  if (end == p || *end != '\0') throw std::runtime_error(where + ": \"" + field + "\" is not a number");
  return v;
}

// Call areas: the digit, and the states or provinces the area's calls are issued in.
struct CallArea {
  char mark;
  char digit;
  std::vector<std::string_view> regions;
};

const std::vector<CallArea>& CallAreas() {
  static const std::vector<CallArea> areas = {
      {'#', '0', {"Colorado", "Iowa", "Kansas", "Minnesota", "Missouri", "Nebraska", "North Dakota", "South Dakota"}},
      {'#', '1', {"Connecticut", "Maine", "Massachusetts", "New Hampshire", "Rhode Island", "Vermont"}},
      {'#', '2', {"New Jersey", "New York"}},
      {'#', '3', {"Delaware", "District of Columbia", "Maryland", "Pennsylvania"}},
      {'#', '4', {"Alabama", "Florida", "Georgia", "Kentucky", "North Carolina", "South Carolina", "Tennessee", "Virginia"}},
      {'#', '5', {"Arkansas", "Louisiana", "Mississippi", "New Mexico", "Oklahoma", "Texas"}},
      {'#', '6', {"California"}},
      {'#', '7', {"Arizona", "Idaho", "Montana", "Nevada", "Oregon", "Utah", "Washington", "Wyoming"}},
      {'#', '8', {"Michigan", "Ohio", "West Virginia"}},
      {'#', '9', {"Illinois", "Indiana", "Wisconsin"}},
      // VE0 is maritime mobile: no province, the country's own centre.
      {'*', '0', {}},
      {'*', '1', {"Nova Scotia"}},
      {'*', '2', {"Quebec"}},
      {'*', '3', {"Ontario"}},
      {'*', '4', {"Manitoba"}},
      {'*', '5', {"Saskatchewan"}},
      {'*', '6', {"Alberta"}},
      {'*', '7', {"British Columbia"}},
      {'*', '8', {"Northwest Territories"}},
      {'*', '9', {"New Brunswick"}},
  };
  return areas;
}

// The characters of a callsign's first three places, in byte order.
// How much more an active call weighs than a three-character beginning no active call has:
// a beginning without one still stands for the calls no contest list has seen.
constexpr long kCallWeight = 10;

constexpr std::string_view kCallChars = "/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// True when a key beginning with these two characters is turned into a call-area key and
// so never reaches the prefix entries.
bool CallAreaPair(std::string_view p) {
  return p == "VE" || p == "VA" || (p > "A9" && p < "AH") || (p > "K/" && p < "KH") || (p > "N/" && p < "NH") ||
         (p > "W/" && p < "WH");
}

std::string MainPrefix(std::string_view primary) {
  std::string p(primary);
  if (!p.empty() && p[0] == '*') p.erase(0, 1);
  p = p.substr(0, p.find('/'));
  for (auto& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return p;
}

using Pos = std::pair<int, int>;

struct Run {
  std::string entry;  // the table's prefix for this run
  Pos pos;
  long weight = 0;  // the beginnings in the run, weighted by their active calls
};

// Keeps at most budget runs, always runs[0] and the mandatory ones, leaving out those whose
// ranges, taken over by the entry before them, misplace the fewest beginnings.
std::vector<int> ChooseRuns(const std::vector<Run>& runs, const std::vector<bool>& mandatory, int budget) {
  const int m = static_cast<int>(runs.size());
  if (m == 0) return {};
  int required = 0;
  for (int i = 0; i < m; ++i) required += (i == 0 || mandatory[i]) ? 1 : 0;
  if (required > budget)
    throw std::runtime_error("the table holds " + std::to_string(budget) + " prefixes but " + std::to_string(required) +
                             " entities need one each");
  budget = std::min(budget, m);
  const long kNone = std::numeric_limits<long>::max();
  // cost[k][i]: fewest misplaced beginnings up to run i with k runs kept, i the last kept.
  std::vector<std::vector<long>> cost(budget + 1, std::vector<long>(m, kNone));
  std::vector<std::vector<int>> from(budget + 1, std::vector<int>(m, -1));
  cost[1][0] = 0;
  for (int k = 1; k < budget; ++k) {
    for (int i = 0; i < m; ++i) {
      if (cost[k][i] == kNone) continue;
      long gap = 0;
      for (int j = i + 1; j < m; ++j) {
        if (cost[k][i] + gap < cost[k + 1][j]) {
          cost[k + 1][j] = cost[k][i] + gap;
          from[k + 1][j] = i;
        }
        if (mandatory[j]) break;
        if (runs[j].pos != runs[i].pos) gap += runs[j].weight;
      }
    }
  }
  int lastMandatory = 0;
  for (int i = 0; i < m; ++i)
    if (mandatory[i]) lastMandatory = i;
  // What the runs after the last one kept would misplace.
  std::vector<long> tail(m, 0);
  for (int i = lastMandatory; i < m; ++i)
    for (int j = i + 1; j < m; ++j)
      if (runs[j].pos != runs[i].pos) tail[i] += runs[j].weight;
  long best = kNone;
  int bestK = 0, bestI = 0;
  for (int k = 1; k <= budget; ++k) {
    for (int i = lastMandatory; i < m; ++i) {
      if (cost[k][i] == kNone) continue;
      if (cost[k][i] + tail[i] < best) {
        best = cost[k][i] + tail[i];
        bestK = k;
        bestI = i;
      }
    }
  }
  std::vector<int> kept;
  for (int k = bestK, i = bestI; i >= 0; i = from[k][i], --k) kept.push_back(i);
  std::reverse(kept.begin(), kept.end());
  return kept;
}

}  // namespace

CtyData ReadCty(std::string_view text) {
  CtyData out;
  size_t p = 0;
  std::unordered_map<std::string, bool> seen;
  for (;;) {
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    if (p >= text.size()) break;
    // Eight colon-ended fields: name, CQ zone, ITU zone, continent, latitude, longitude
    // (west positive), UTC offset, main prefix.
    std::vector<std::string> f;
    for (int i = 0; i < 8; ++i) {
      size_t c = text.find(':', p);
      size_t semi = text.find(';', p);
      if (c == std::string_view::npos || (semi != std::string_view::npos && semi < c))
        throw std::runtime_error("country file: an entity header is cut short near \"" +
                                 Trim(text.substr(p, 40)) + "\"");
      f.push_back(Trim(text.substr(p, c - p)));
      p = c + 1;
    }
    CtyEntity e;
    e.name = f[0];
    e.lat = Number(f[4], e.name + " latitude");
    e.lon = Number(f[5], e.name + " longitude");
    e.primary = f[7];
    if (std::abs(e.lat) > 90 || std::abs(e.lon) > 180) throw std::runtime_error(e.name + ": position out of range");
    size_t semi = text.find(';', p);
    if (semi == std::string_view::npos) throw std::runtime_error(e.name + ": the prefix list has no closing \";\"");
    std::string_view list = text.substr(p, semi - p);
    p = semi + 1;
    int index = static_cast<int>(out.entities.size());
    out.entities.push_back(e);
    size_t q = 0;
    while (q <= list.size()) {
      size_t comma = list.find(',', q);
      if (comma == std::string_view::npos) comma = list.size();
      std::string token;
      for (char c : list.substr(q, comma - q))
        if (!std::isspace(static_cast<unsigned char>(c))) token += c;
      q = comma + 1;
      if (token.empty() || token[0] == '=') continue;  // whole callsigns are not prefixes
      size_t cut = token.find_first_of("([<{~");
      CtyPrefix px;
      px.prefix = token.substr(0, cut);
      px.entity = index;
      px.lat = e.lat;
      px.lon = e.lon;
      size_t lt = token.find('<');
      if (lt != std::string::npos) {
        size_t slash = token.find('/', lt), gt = token.find('>', lt);
        if (slash == std::string::npos || gt == std::string::npos || gt < slash)
          throw std::runtime_error(e.name + ": bad position override in " + token);
        px.lat = Number(token.substr(lt + 1, slash - lt - 1), token);
        px.lon = Number(token.substr(slash + 1, gt - slash - 1), token);
      }
      for (auto& c : px.prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (px.prefix.empty() || px.prefix.find_first_not_of(kCallChars) != std::string::npos)
        throw std::runtime_error(e.name + ": bad prefix " + token);
      if (seen[px.prefix]) continue;  // the first entity to claim a prefix keeps it
      seen[px.prefix] = true;
      out.prefixes.push_back(std::move(px));
    }
  }
  return out;
}

int WholeDegrees(double degrees) {
  long r = std::lround(degrees);
  if (r == 0) r = degrees < 0 ? -1 : 1;
  return static_cast<int>(r);
}

std::string DxKey(std::string_view callsign) {
  std::string call;
  for (char c : callsign) call += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!call.empty() && call.back() == ' ') call.pop_back();
  if (call.size() < 2) return call;
  std::string p = call.substr(0, 2);
  char d = call.size() > 2 && std::isdigit(static_cast<unsigned char>(call[2])) ? call[2] : call[1];
  if (p == "VE" || p == "VA") return std::string("*") + d;
  if (CallAreaPair(p)) return std::string("#") + d;
  return call.substr(0, 9);
}

std::vector<std::string> DxCallsLines(const CtyData& cty, const std::vector<WeatherStation>& stations,
                                      const std::vector<std::string>& activeCalls, int capacity) {
  auto entityOf = [&](std::string_view primary) -> const CtyEntity& {
    for (const auto& e : cty.entities)
      if (e.primary == primary) return e;
    throw std::runtime_error("the country file has no entity with the main prefix " + std::string(primary));
  };
  const CtyEntity& usa = entityOf("K");
  const CtyEntity& canada = entityOf("VE");

  std::vector<std::string> out;
  for (const auto& a : CallAreas()) {
    std::string country = a.mark == '#' ? "US" : "CA";
    double lat = 0, lon = 0;
    int n = 0;
    for (const auto& s : stations) {
      if (s.country != country) continue;
      if (std::find(a.regions.begin(), a.regions.end(), s.state) == a.regions.end()) continue;
      lat += s.lat;
      lon -= s.lon;  // west positive
      ++n;
    }
    const CtyEntity& whole = a.mark == '#' ? usa : canada;
    if (n) {
      lat /= n;
      lon /= n;
    } else {
      lat = whole.lat;
      lon = whole.lon;
    }
    out.push_back(std::string{a.mark, a.digit} + "," + std::to_string(WholeDegrees(lat)) + "," +
                  std::to_string(WholeDegrees(lon)));
  }
  const int budget = capacity - static_cast<int>(out.size()) - 1;  // and the closing END

  // Prefixes of up to three characters by text; longer ones by their first three.
  std::unordered_map<std::string, int> shortPrefix;
  std::map<std::string, std::vector<int>> longPrefix;
  for (int i = 0; i < static_cast<int>(cty.prefixes.size()); ++i) {
    const auto& px = cty.prefixes[i].prefix;
    if (px.size() <= 3) shortPrefix.emplace(px, i);
    else longPrefix[px.substr(0, 3)].push_back(i);
  }
  // The prefix that decides a three-character beginning: its longest prefix of up to three
  // characters; failing that, the entity with the most longer prefixes starting with it.
  auto decide = [&](const std::string& key) -> int {
    for (size_t len = 3; len >= 1; --len) {
      auto it = shortPrefix.find(key.substr(0, len));
      if (it != shortPrefix.end()) return it->second;
    }
    auto it = longPrefix.find(key);
    if (it == longPrefix.end()) return -1;
    std::map<int, int> count;
    for (int i : it->second) ++count[cty.prefixes[i].entity];
    int best = it->second.front();
    for (int i : it->second)
      if (count[cty.prefixes[i].entity] > count[cty.prefixes[best].entity]) best = i;
    return best;
  };

  std::unordered_map<std::string, long> active;
  for (const auto& call : activeCalls) {
    std::string k;
    for (char c : call.substr(0, 3)) k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++active[k];
  }

  std::vector<std::string> mainPrefix;
  for (const auto& e : cty.entities) mainPrefix.push_back(MainPrefix(e.primary));

  std::vector<Run> runs;
  // Per entity and run: the beginnings it has there, and those under its main prefix.
  std::map<int, std::map<int, std::pair<long, long>>> share;
  std::string last;  // the last beginning that has a country
  std::string key(3, ' ');
  for (char a : kCallChars) {
    for (char b : kCallChars) {
      if (CallAreaPair(std::string{a, b})) continue;
      for (char c : kCallChars) {
        key = {a, b, c};
        int px = decide(key);
        if (px < 0) continue;
        const CtyPrefix& p = cty.prefixes[px];
        Pos pos{WholeDegrees(p.lat), WholeDegrees(p.lon)};
        if (runs.empty() || runs.back().pos != pos) {
          Run r;
          // The shortest beginning of the key that still sorts after the last one placed.
          for (size_t len = 1; len <= 3; ++len) {
            r.entry = key.substr(0, len);
            if (r.entry > last) break;
          }
          r.pos = pos;
          runs.push_back(r);
        }
        auto a = active.find(key);
        long weight = 1 + kCallWeight * (a == active.end() ? 0 : a->second);
        runs.back().weight += weight;
        const std::string& mp = mainPrefix[p.entity];
        bool underMain = !mp.empty() && (mp.size() <= 3 ? key.compare(0, mp.size(), mp) == 0 : key == mp.substr(0, 3));
        auto& s = share[p.entity][static_cast<int>(runs.size()) - 1];
        s.first += weight;
        if (underMain) s.second += weight;
        last = key;
      }
    }
  }

  // Every entity keeps the run that holds most of its main prefix (or most of its calls).
  std::vector<bool> mandatory(runs.size(), false);
  for (const auto& [entity, perRun] : share) {
    int best = -1;
    std::pair<long, long> bestShare{-1, -1};
    for (const auto& [run, s] : perRun) {
      std::pair<long, long> rank{s.second, s.first};
      if (rank > bestShare) {
        bestShare = rank;
        best = run;
      }
    }
    mandatory[best] = true;
  }

  // A kept run with the position of the kept run before it changes nothing (two entities
  // of one whole-degree position, say) and is left out; the room it frees is offered to
  // the choice again while the table still fits.
  auto useful = [&](const std::vector<int>& kept) {
    std::vector<int> u;
    for (int i : kept)
      if (u.empty() || runs[i].pos != runs[u.back()].pos) u.push_back(i);
    return u;
  };
  std::vector<int> chosen = useful(ChooseRuns(runs, mandatory, budget));
  for (int room = budget; static_cast<int>(chosen.size()) < budget && room < static_cast<int>(runs.size());) {
    room += budget - static_cast<int>(chosen.size());
    std::vector<int> wider = useful(ChooseRuns(runs, mandatory, room));
    if (static_cast<int>(wider.size()) > budget || wider.size() == chosen.size()) break;
    chosen = std::move(wider);
  }
  for (int i : chosen) {
    const Run& r = runs[i];
    if (r.entry == "END") throw std::runtime_error("a prefix entry would read as the end marker");
    out.push_back(r.entry + "," + std::to_string(r.pos.first) + "," + std::to_string(r.pos.second));
  }
  out.push_back("END,0,0");
  return out;
}

std::vector<std::string> ReadCallList(std::string_view text) {
  std::vector<std::string> calls;
  size_t p = 0;
  while (p < text.size()) {
    size_t e = text.find('\n', p);
    if (e == std::string_view::npos) e = text.size();
    std::string line = Trim(text.substr(p, e - p));
    p = e + 1;
    if (!line.empty() && line[0] != '#') calls.push_back(std::move(line));
  }
  return calls;
}

double DxPlacedShare(const std::vector<std::string>& lines, const CtyData& cty,
                     const std::vector<std::string>& activeCalls) {
  std::unordered_map<std::string, int> prefix;
  for (int i = 0; i < static_cast<int>(cty.prefixes.size()); ++i) prefix.emplace(cty.prefixes[i].prefix, i);
  long placed = 0, counted = 0;
  for (const auto& call : activeCalls) {
    std::string key = DxKey(call);
    if (key.empty() || key[0] == '#' || key[0] == '*') continue;
    int own = -1;
    for (size_t len = key.size(); len >= 1 && own < 0; --len) {
      auto it = prefix.find(key.substr(0, len));
      if (it != prefix.end()) own = it->second;
    }
    if (own < 0) continue;
    ++counted;
    int lat = 0, lon = 0;
    const CtyPrefix& p = cty.prefixes[own];
    if (DxLookup(lines, key, lat, lon) && lat == WholeDegrees(p.lat) && lon == WholeDegrees(p.lon)) ++placed;
  }
  return counted ? static_cast<double>(placed) / static_cast<double>(counted) : 1.0;
}

bool DxLookup(const std::vector<std::string>& lines, std::string_view key, int& lat, int& lon) {
  int foundLat = 0, foundLon = 0;
  for (const auto& line : lines) {
    size_t c1 = line.find(',');
    size_t c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    if (c1 == std::string::npos || c2 == std::string::npos) break;
    std::string prefix = line.substr(0, c1);
    if (prefix == "END") break;
    size_t n = std::min<size_t>(prefix.find(' '), 3);
    if (prefix.substr(0, n) > key.substr(0, n)) break;
    foundLat = std::atoi(line.c_str() + c1 + 1);
    foundLon = std::atoi(line.c_str() + c2 + 1);
  }
  if (foundLat == 0 || foundLon == 0) return false;
  lat = foundLat;
  lon = foundLon;
  return true;
}

}  // namespace datagen
