// The TLM page: the description texts, the scaling and the layout of the sample rows.
#include "dx/telemetry.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"

namespace zova::dx {

using basic::Mid;

namespace {

constexpr int kWidths[10] = {9, 9, 7, 7, 7, 7, 7, 7, 5, 5};
constexpr int kMailLines = 23;
constexpr int kSamples = 16;
constexpr int kFirstSampleRow = 7;
constexpr std::string_view kRule =
    "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----";

// Padded with blanks or cut to the width.
std::string Fit(std::string s, int width) {
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A number from its first column to the next character that cannot belong to it; false when
// no digit is there.
bool ReadNumber(std::string_view s, float& value) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false, point = false;
  size_t end = i;
  for (; end < s.size(); ++end) {
    if (Digit(s[end])) digits = true;
    else if (s[end] == '.' && !point) point = true;
    else break;
  }
  if (!digits) return false;
  value = static_cast<float>(basic::Val(s.substr(0, end)));
  return true;
}

// Takes the description of its kind from a log line.
void TakeDescription(TlmTexts& texts, const std::string& kind, const std::string& text) {
  if (kind == "PARM") texts.parm = text;
  else if (kind == "UNIT") texts.unit = text;
  else if (kind == "EQNS") texts.eqns = text;
  else if (kind == "BITS") texts.bits = text;
}

}  // namespace

std::string NextField(std::string_view text, size_t& pos) {
  size_t end = text.size();
  if (end >= 2 && text[end - 2] == '{') end -= 2;
  if (pos < 1) pos = 1;
  if (pos > end) {
    pos = end + 1;
    return {};
  }
  const size_t comma = text.find(',', pos - 1);
  const size_t stop = comma == std::string_view::npos || comma >= end ? end : comma;
  std::string field(text.substr(pos - 1, stop - (pos - 1)));
  pos = stop + 2;
  return field;
}

TlmTexts TlmDescriptions(const Station& st) {
  TlmTexts texts;
  const auto& m = st.msg;
  // The ring from its oldest line to its newest, so that the newest description counts.
  const int newest = m.MailIdx >= 1 && m.MailIdx <= kMailLines ? m.MailIdx : 0;
  for (int k = 1; k <= kMailLines; ++k) {
    const std::string line(m.Mail[(newest + k - 1) % kMailLines + 1].trimmed());
    TakeDescription(texts, Mid(line, 13, 4), Mid(line, 18));
  }
  // An outgoing line holds the addressee in columns 4-12 and ":" in 13; its text, with the
  // kind and the separator after it, starts at column 14.
  for (int k = 1; k <= std::min(m.OutCnt, static_cast<int>(m.OutMsg.size()) - 1); ++k)
    TakeDescription(texts, Mid(m.OutMsg[k], 14, 4), basic::RTrim(Mid(m.OutMsg[k], 19)));
  return texts;
}

TlmLayout TlmLayoutOf(TlmTexts texts) {
  TlmLayout l;
  std::string& bits = texts.bits;
  if (bits.size() >= 2 && bits[bits.size() - 2] == '{') bits.resize(bits.size() - 2);
  l.title = Mid(bits, 7);
  size_t p = 1, u = 1, e = 1;
  for (int i = 0; i < 10; ++i) {
    l.names[i] = NextField(texts.parm, p);
    l.labels[i] = NextField(texts.unit, u);
  }
  for (float& c : l.eqns) c = static_cast<float>(basic::Val(NextField(texts.eqns, e)));
  l.senses = basic::Left(bits, 5);
  return l;
}

bool IsTlmSample(const Rec120& line) { return line.cols(18, 19) == "T#" && line.col(23) == ','; }

std::string TlmNameRow(const TlmLayout& layout) {
  std::string row = "SER TIME ";
  for (int i = 0; i < 10; ++i) row += Fit(layout.names[i], kWidths[i]);
  return row;
}

std::string TlmUnitRow(const TlmLayout& layout) {
  std::string row(9, ' ');
  for (int i = 0; i < 10; ++i) row += Fit(i < 5 ? layout.labels[i] : "BIT", kWidths[i]);
  return row;
}

std::string TlmSampleRow(const Rec120& line, const TlmLayout& layout) {
  std::string row = std::string(line.cols(20, 22)) + " " + std::string(line.cols(13, 16));
  float x = 0;
  bool valid = false;
  for (int ch = 0; ch < 5; ++ch) {
    // Channel 5 has no reading of its own: it shows channel 4's through its own equation.
    if (ch < 4) valid = ReadNumber(line.cols(24 + 4 * static_cast<size_t>(ch), 120), x);
    std::string text;
    if (valid) {
      const float a = layout.eqns[3 * ch], b = layout.eqns[3 * ch + 1], c = layout.eqns[3 * ch + 2];
      const float value = a * x * x + b * x + c;
      if (std::isfinite(value)) text = " " + basic::Str(value);
    }
    row += Fit(text, kWidths[ch]);
  }
  row += " ";
  for (int bit = 0; bit < 5; ++bit) {
    const char digit = line.col(40 + static_cast<size_t>(bit));
    std::string text;
    if (Digit(digit)) {
      const char sense = bit < static_cast<int>(layout.senses.size()) ? layout.senses[bit] : ' ';
      const int senseValue = Digit(sense) ? sense - '0' : 0;
      text = digit - '0' != senseValue ? "...    " : layout.labels[5 + bit];
    }
    row += Fit(text, kWidths[5 + bit]);
  }
  return row;
}

void TlmPage(Station& st, bool clear) {
  auto& scr = st.scr();
  if (clear) {
    if (st.core.TwoPages) scr.SetPages(0, 0);
    scr.Cls();
  }
  st.pages.Page = Page::Tlm;
  const TlmLayout layout = TlmLayoutOf(TlmDescriptions(st));
  const int bottom = static_cast<int>(2.3f * st.view.RowPx);
  scr.FillBox(0, 0, 639, bottom, 5);
  scr.FillBox(5, 5, 634, bottom - 5, 14);
  PrintAt(st, 2, 3, basic::Left(" ZOVA TELEMETRY FOR " + layout.title, 76), 1, 14);
  PrintAt(st, 4, 1, TlmNameRow(layout), 14, 0);
  PrintAt(st, 5, 1, TlmUnitRow(layout), 14, 0);
  PrintAt(st, 6, 1, kRule, 14, 0);
  const Tables& t = st.tbl;
  int row = kFirstSampleRow;
  for (int i = std::min(t.AllCnt, kListSize - 1); i >= 1 && row < kFirstSampleRow + kSamples; --i) {
    if (!IsTlmSample(t.AllBcns[i])) continue;
    PrintAt(st, row++, 1, TlmSampleRow(t.AllBcns[i], layout), 15, 0);
  }
  // A page drawn over itself loses the rows of samples that scrolled out of the log.
  for (; row < kFirstSampleRow + kSamples && row <= st.core.ScrRows; ++row) ClearRow(st, row);
}

}  // namespace zova::dx
