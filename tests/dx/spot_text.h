// Cluster lines for the tests, laid out as a node sends them.
#pragma once
#include <algorithm>
#include <string>

namespace zova::test {

inline std::string Pad(std::string s, size_t n) {
  s.resize(std::max(n, s.size()), ' ');
  return s;
}

// A spot line: the frequency ends in column 24, the DX call stands at 27, the comment at 40,
// the time at 71.
inline std::string SpotText(const std::string& spotter, const std::string& freq, const std::string& call,
                            const std::string& comment, const std::string& time = "2131Z") {
  std::string s = "DX de " + spotter + ":";
  s += std::string(s.size() + freq.size() < 24 ? 24 - s.size() - freq.size() : 1, ' ') + freq + "  ";
  return s + Pad(call, 13) + Pad(comment, 31) + time;
}

}  // namespace zova::test
