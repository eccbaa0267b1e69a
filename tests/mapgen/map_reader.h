// A reader of map lists and map files written for the tests from the format itself (not
// the station's reader and not mapgen's writer), strict where the format is: it records
// every departure it sees in `problems`.
#pragma once
#include <cmath>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace maptest {

// Turns the text of map files and map lists into plain structs, splitting lines at commas and
// converting fields strictly. Faults are collected as messages and reading mostly goes on, so a
// caller must look at the problems before relying on the values. A map is read in one pass: eight
// header lines, records up to the end marker, then labels. The entries of a list keep their file
// order, on which the choice of a map for a view depends.
struct Rec {
  int a = 0, b = 0;  // a == 0: pen-up marker, b = colour
};
struct Lab {
  std::string name;
  double lat = 0, lon = 0, minRange = 0;
};
struct MapFile {
  double originLat = 0, originLon = 0, S = 0;
  bool compressed = false;
  bool ended = false;  // the end marker was seen
  std::vector<Rec> recs;
  std::vector<Lab> labels;
  std::vector<std::string> problems;
};

// Trims spaces only and needs the rest consumed whole: " 98.5 " gives 98.5, while "98.5x" or a
// field ending in a carriage return fails. Infinity and NaN fail too.
inline bool Number(const std::string& field, double& v) {
  std::string t = field;
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return *end == '\0' && std::isfinite(v);
}

// getline yields nothing after a final comma, so that empty field is added by hand: "0 ," gives
// two fields, which the header check needs. An empty string gives none.
inline std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> f;
  std::istringstream in(s);
  for (std::string x; std::getline(in, x, ',');) f.push_back(x);
  if (!s.empty() && s.back() == ',') f.push_back("");
  return f;
}

inline MapFile ReadMap(std::istream& in) {
  MapFile m;
  std::vector<std::string> lines;
  for (std::string s; std::getline(in, s);) lines.push_back(s);
  auto bad = [&](size_t i, const std::string& why) {
    m.problems.push_back("line " + std::to_string(i + 1) + ": " + why);
  };
  if (lines.size() < 8) {
    bad(0, "fewer than 8 header lines");
    return m;
  }
  // Lines 1-7: a number, a comma and free text (which must not hold another comma, or a
  // reader taking comma-separated fields would shift).
  double head[7];
  for (size_t i = 0; i < 7; ++i) {
    auto f = Split(lines[i]);
    if (f.size() != 2 || !Number(f[0], head[i])) bad(i, "not 'number , text': " + lines[i]);
  }
  m.originLat = head[0];
  m.originLon = head[1];
  m.S = head[2];
  m.compressed = lines[7] == "Compressed";
  if (!m.compressed && lines[7].find("Compressed") != std::string::npos) bad(7, "plain format line names Compressed");
  size_t i = 8;
  for (; i < lines.size(); ++i) {
    const std::string& s = lines[i];
    int a, b;
    // Markers look the same in both forms and are tested first; the leading blank makes them
    // longer than three characters, so they cannot be confused with a compressed record.
    if (s == " 0,0" || s == " 0,-1") {
      a = 0;
      b = s == " 0,0" ? 0 : -1;
    } else if (m.compressed) {
      if (s.size() != 3) {
        bad(i, "compressed record is not three characters");
        continue;
      }
      for (unsigned char c : s)
        if (c < 33 || c > 126) bad(i, "compressed record has a character that is not printable");
      // The third character carries the low parts of both words. For "A5#": 35 - 27 = 8, so hi = 1
      // and lo = 0; then a = 16 * 65 + 1 - 432 = 609 and b = 8 * 53 + 0 - 216 = 208.
      int k = static_cast<unsigned char>(s[2]) - 27;
      int hi = k / 8, lo = k - 8 * hi;  // k >= 0 for printable characters
      a = 16 * static_cast<unsigned char>(s[0]) + hi - 432;
      b = 8 * static_cast<unsigned char>(s[1]) + lo - 216;
    } else {
      auto f = Split(s);
      double da, db;
      if (f.size() != 2 || !Number(f[0], da) || !Number(f[1], db) || da != std::floor(da) || db != std::floor(db)) {
        bad(i, "not a pair of whole numbers: " + s);
        continue;
      }
      if (std::fabs(da) > 32767 || std::fabs(db) > 32767) bad(i, "word beyond 16 bits: " + s);
      a = static_cast<int>(da);
      b = static_cast<int>(db);
    }
    // A zero first word is taken as a marker even where a point was meant, so a writer must keep a
    // point's a off zero or the next line is swallowed as its colour.
    if (a == 0) {
      if (b == -1) {
        m.ended = true;
        ++i;
        break;
      }
      if (i + 1 >= lines.size()) {
        bad(i, "pen-up marker without a colour line");
        break;
      }
      double c;
      if (!Number(lines[i + 1], c) || c != std::floor(c) || c < 0 || c > 15) bad(i + 1, "colour is not 0..15");
      m.recs.push_back({0, static_cast<int>(c)});
      ++i;
      continue;
    }
    m.recs.push_back({a, b});
  }
  // If the records ran to the last line with no end marker, nothing is left here: labels stays
  // empty and ended false, with no problem recorded for it.
  for (; i < lines.size(); ++i) {
    auto f = Split(lines[i]);
    Lab l;
    double v[3];
    if (f.size() != 4 || !Number(f[1], v[0]) || !Number(f[2], v[1]) || !Number(f[3], v[2])) {
      bad(i, "label is not 'name, lat, lon, range': " + lines[i]);
      continue;
    }
    l.name = f[0];
    while (!l.name.empty() && l.name.back() == ' ') l.name.pop_back();
    l.lat = v[0];
    l.lon = v[1];
    l.minRange = v[2];
    m.labels.push_back(l);
  }
  return m;
}

struct Entry {
  std::string name;
  double lat = 0, lon = 0, range = 0;
};
struct List {
  double lat = 0, lon = 0, range = 0;  // default view
  std::string line1;
  std::vector<Entry> maps;
  std::vector<std::string> problems;
};

inline List ReadList(std::istream& in) {
  List l;
  std::vector<std::string> lines;
  for (std::string s; std::getline(in, s);) lines.push_back(s);
  if (lines.size() < 5) {
    l.problems.push_back("fewer than 5 lines");
    return l;
  }
  double* v[3] = {&l.lat, &l.lon, &l.range};
  for (int i = 0; i < 3; ++i) {
    auto f = Split(lines[i]);
    if (f.size() != 2 || !Number(f[0], *v[i])) l.problems.push_back("header line " + std::to_string(i + 1));
  }
  l.line1 = lines[0];
  size_t i = 0;
  while (i < lines.size() && lines[i] != "* BEGIN *") ++i;
  if (i == lines.size()) l.problems.push_back("no * BEGIN * line");
  for (++i; i < lines.size(); ++i) {
    auto f = Split(lines[i]);
    Entry e;
    double n[3];
    if (f.size() != 4 || !Number(f[1], n[0]) || !Number(f[2], n[1]) || !Number(f[3], n[2])) {
      l.problems.push_back("entry is not 'name, lat, lon, range': " + lines[i]);
      continue;
    }
    e.name = f[0];
    while (!e.name.empty() && e.name.back() == ' ') e.name.pop_back();
    e.lat = n[0];
    e.lon = n[1];
    e.range = n[2];
    l.maps.push_back(e);
  }
  return l;
}

// The map the station chooses for a view: the last entry that holds it, else entry 1.
inline size_t Choose(const std::vector<Entry>& maps, double lat, double lon, double range) {
  size_t chosen = 0;
  // Shrinks longitude differences to the view's latitude; 60 turns degrees into nautical miles. A
  // 512 view at 40.7, 74 against a map at 39.5, 98.5 of range 2300 needs about 1114 + 512 = 1626
  // across, so the map holds it.
  double c = std::cos(lat / 57.296);
  for (size_t i = 0; i < maps.size(); ++i)
    if (std::fabs(lon - maps[i].lon) * 60 * c + range < maps[i].range &&
        std::fabs(lat - maps[i].lat) * 60 + range < maps[i].range)
      chosen = i;
  return chosen;
}

}  // namespace maptest
