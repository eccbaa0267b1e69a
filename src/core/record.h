// Fixed-width text records: a station's line in a table, always exactly N characters,
// space-padded on the right. Columns are numbered from 1, as the record layouts are written.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace zova {

template <size_t N>
class Record {
 public:
  static constexpr size_t kWidth = N;
  Record() : text_(N, ' ') {}
  Record(std::string_view s) : text_(N, ' ') { assign(s); }  // NOLINT: records are built from text

  // Replaces the whole record: longer text is cut, shorter text padded.
  void assign(std::string_view s) {
    std::fill(text_.begin(), text_.end(), ' ');
    text_.replace(0, std::min(s.size(), N), s.substr(0, std::min(s.size(), N)));
  }
  Record& operator=(std::string_view s) { assign(s); return *this; }

  // Columns a..b (1-based, inclusive), clipped to the record; empty when a > b.
  std::string_view cols(size_t a, size_t b) const {
    if (a < 1) a = 1;
    if (b > N) b = N;
    if (a > b) return {};
    return std::string_view(text_).substr(a - 1, b - a + 1);
  }
  // From column a to the end.
  std::string_view from(size_t a) const { return cols(a, N); }
  char col(size_t c) const { return (c >= 1 && c <= N) ? text_[c - 1] : ' '; }
  // Overwrites from column c with text (never changes the width; text past N is dropped).
  void put(size_t c, std::string_view s) {
    if (c < 1 || c > N) return;
    size_t n = std::min(s.size(), N - c + 1);
    text_.replace(c - 1, n, s.substr(0, n));
  }
  // Overwrites columns a..b with text padded or cut to exactly that width.
  void putField(size_t a, size_t b, std::string_view s) {
    if (a < 1 || b > N || a > b) return;
    std::string f(s.substr(0, std::min(s.size(), b - a + 1)));
    f.resize(b - a + 1, ' ');
    put(a, f);
  }
  void setCol(size_t c, char ch) { if (c >= 1 && c <= N) text_[c - 1] = ch; }
  // The record without its right padding.
  std::string_view trimmed() const {
    size_t e = text_.find_last_not_of(' ');
    return e == std::string::npos ? std::string_view() : std::string_view(text_).substr(0, e + 1);
  }
  bool blank() const { return text_.find_first_not_of(' ') == std::string::npos; }
  void clear() { std::fill(text_.begin(), text_.end(), ' '); }
  const std::string& str() const { return text_; }
  bool operator==(const Record& o) const { return text_ == o.text_; }

 private:
  std::string text_;
};

using Rec80 = Record<80>;
using Rec120 = Record<120>;

}  // namespace zova
