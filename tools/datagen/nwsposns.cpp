// The NWS station positions: weather observation stations read from the location database
// and written in the station file's fixed columns, positions in degrees and whole minutes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "datagen.h"
#include "mapgen.h"

namespace datagen {

namespace {

// Turns the location tree into station records and those into fixed-column text lines. Walk goes
// down the tree carrying the current country and state by value, so what one branch sets does not
// reach its siblings, and ReadLocations starts it at the root. NwsPosnsLines then filters the
// records, using AsciiText to bring names to ASCII and PostalCode to shorten the region. Bad
// coordinates throw while reading, whereas stations the table can't hold are silently dropped
// while writing.
void Walk(const XmlNode& n, std::string country, std::string state, std::vector<WeatherStation>& out) {
  if (n.name == "country") {
    country = n.ChildText("iso-code");
    // A state applies only within its country, so one inherited from further up must not carry
    // over.
    state.clear();
  } else if (n.name == "state") {
    state = n.ChildText("_name");
    if (state.empty()) state = n.ChildText("name");
  } else if (n.name == "location") {
    WeatherStation s;
    s.code = n.ChildText("code");
    s.name = n.ChildText("name");
    if (s.name.empty()) s.name = n.ChildText("_name");
    std::string coords = n.ChildText("coordinates");
    // An entry lacking a code or coordinates can't be placed in the table; it is skipped, not
    // treated as an error.
    if (s.code.empty() || coords.empty()) return;
    const char* p = coords.c_str();
    char* end = nullptr;
    s.lat = std::strtod(p, &end);
    // strtod leaves end at its start when it finds no number, which is how a missing latitude or
    // longitude shows. For "40.65 -73.78" the first call stops at the space and the second reads
    // on from there.
    bool ok = end != p;
    p = end;
    s.lon = std::strtod(p, &end);
    // Only white space may follow the longitude, so "40.65 -73.78 x" is rejected.
    ok = ok && end != p && std::string_view(end).find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (!ok || std::abs(s.lat) > 90 || std::abs(s.lon) > 180)
      throw std::runtime_error("station " + s.code + ": bad coordinates \"" + coords + "\"");
    s.country = country;
    s.state = state;
    out.push_back(std::move(s));
    return;
  }
  for (const auto& c : n.children) Walk(c, country, state, out);
}

}  // namespace

std::vector<WeatherStation> ReadLocations(const XmlNode& root) {
  std::vector<WeatherStation> out;
  Walk(root, "", "", out);
  return out;
}

// Gives plain ASCII from UTF-8, one character at a time; a character with no known spelling
// becomes "?", and control characters become spaces.
std::string AsciiText(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte gives the sequence length. A stray continuation byte (0x80 to 0xBF) gets
    // length 1, which the check below rejects.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    unsigned long cp = len == 4 ? c & 0x07 : len == 3 ? c & 0x0F : c & 0x1F;
    bool ok = len > 1 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += '?';
      // Only the bad byte is dropped, so text after a broken sequence survives: C3 followed by "a"
      // gives "?a".
      ++i;
      continue;
    }
    std::string one(s.substr(i, len));
    i += len;
    if (cp >= 0x300 && cp <= 0x36F) continue;  // a combining accent goes with the accent
    if (cp == 0xA0) {
      out += ' ';
    } else if (cp == 0x201C || cp == 0x201D) {
      out += '"';  // which the map labels' spelling leaves out
    } else {
      auto letters = mapgen::AsciiName(one);  // the map labels' spelling of the letter
      out += letters ? *letters : "?";
    }
  }
  return out;
}

// Matches the full name exactly, case included. An unknown state, or a country other than US or
// CA, gives an empty string, and the caller then falls back to the country code.
std::string PostalCode(std::string_view country, std::string_view state) {
  static const std::map<std::string, std::string, std::less<>> us = {
      {"Alabama", "AL"}, {"Alaska", "AK"}, {"Arizona", "AZ"}, {"Arkansas", "AR"}, {"California", "CA"},
      {"Colorado", "CO"}, {"Connecticut", "CT"}, {"Delaware", "DE"}, {"District of Columbia", "DC"},
      {"Florida", "FL"}, {"Georgia", "GA"}, {"Hawaii", "HI"}, {"Idaho", "ID"}, {"Illinois", "IL"},
      {"Indiana", "IN"}, {"Iowa", "IA"}, {"Kansas", "KS"}, {"Kentucky", "KY"}, {"Louisiana", "LA"},
      {"Maine", "ME"}, {"Maryland", "MD"}, {"Massachusetts", "MA"}, {"Michigan", "MI"}, {"Minnesota", "MN"},
      {"Mississippi", "MS"}, {"Missouri", "MO"}, {"Montana", "MT"}, {"Nebraska", "NE"}, {"Nevada", "NV"},
      {"New Hampshire", "NH"}, {"New Jersey", "NJ"}, {"New Mexico", "NM"}, {"New York", "NY"},
      {"North Carolina", "NC"}, {"North Dakota", "ND"}, {"Ohio", "OH"}, {"Oklahoma", "OK"}, {"Oregon", "OR"},
      {"Pennsylvania", "PA"}, {"Rhode Island", "RI"}, {"South Carolina", "SC"}, {"South Dakota", "SD"},
      {"Tennessee", "TN"}, {"Texas", "TX"}, {"Utah", "UT"}, {"Vermont", "VT"}, {"Virginia", "VA"},
      {"Washington", "WA"}, {"West Virginia", "WV"}, {"Wisconsin", "WI"}, {"Wyoming", "WY"}};
  static const std::map<std::string, std::string, std::less<>> ca = {
      {"Alberta", "AB"}, {"British Columbia", "BC"}, {"Manitoba", "MB"}, {"New Brunswick", "NB"},
      {"Newfoundland and Labrador", "NL"}, {"Northwest Territories", "NT"}, {"Nova Scotia", "NS"},
      {"Nunavut", "NU"}, {"Ontario", "ON"}, {"Prince Edward Island", "PE"}, {"Quebec", "QC"},
      {"Saskatchewan", "SK"}, {"Yukon Territory", "YT"}, {"Yukon", "YT"}};
  const auto* table = country == "US" ? &us : country == "CA" ? &ca : nullptr;
  if (!table) return "";
  auto it = table->find(state);
  return it == table->end() ? "" : it->second;
}

std::vector<std::string> NwsPosnsLines(const std::vector<WeatherStation>& stations) {
  constexpr size_t kTextWidth = 60;  // keeps a line within 80 columns
  std::map<std::string, std::string> lines;  // by identifier: sorted, first one kept
  for (const auto& s : stations) {
    // Only four-character codes of capitals and digits fit the identifier column.
    if (s.code.size() != 4 ||
        !std::all_of(s.code.begin(), s.code.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    // The file's digits have no hemisphere: north latitudes and west longitudes only.
    if (s.lat < 0 || s.lon > 0) continue;
    // Rounding to total minutes before splitting lets the carry reach the degrees: 39.9999 becomes
    // 2400 minutes and prints as 4000, not as 39 degrees 60 minutes.
    long latMin = std::lround(s.lat * 60), lonMin = std::lround(-s.lon * 60);
    if (latMin > 90 * 60 || lonMin > 180 * 60 || lines.count(s.code)) continue;
    std::string text;
    for (char c : AsciiText(s.name)) {
      // Drops leading spaces and squeezes runs to one, including spaces that AsciiText put in for
      // control characters.
      if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
      text += c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::string region = PostalCode(s.country, s.state);
    if (region.empty()) region = s.country;
    if (!region.empty()) text += (text.empty() ? "" : ", ") + region;
    // The region is already appended, so a long name can push it past the cut. The cut may also
    // leave a space at the end, hence the second trim.
    if (text.size() > kTextWidth) text.resize(kTextWidth);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    char pos[64];
    std::snprintf(pos, sizeof pos, "%02ld%02ld %03ld%02ld", latMin / 60, latMin % 60, lonMin / 60, lonMin % 60);
    // The columns add up to 4 + 3 + 10 + 2 + 60 = 79 at most. Latitude 40.65 and longitude
    // -73.7833 give "4039 07347".
    lines[s.code] = s.code + "   " + pos + "  " + text;
  }
  std::vector<std::string> out;
  for (auto& [code, line] : lines) out.push_back(line);
  return out;
}

}  // namespace datagen
