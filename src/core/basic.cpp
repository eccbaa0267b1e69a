// The BASIC text and number helpers: string slicing that never fails, VAL, STR$ of a
// single, PRINT USING for numeric pictures, INT/FIX/CINT and the RND generator.
#include "core/basic.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zova::basic {

namespace {

long Len(std::string_view s) { return static_cast<long>(s.size()); }

// Decimal digits of |x| rounded to `sig` significant digits (at most 17), trailing zeros
// removed, and the decimal exponent of the first digit (x = d.ddd * 10^exp). No digits for
// zero. Made without the heap: numbers are printed on every drawing and in every packet.
struct Decimal {
  std::array<char, 24> buf{};
  int n = 0;  // digits in buf
  int exp = 0;
  std::string_view digits() const { return {buf.data(), static_cast<size_t>(n)}; }
};

Decimal ToDecimal(double x, int sig) {
  Decimal d;
  x = std::fabs(x);
  if (x == 0 || !std::isfinite(x)) return d;
  // The text printf's "%.*e" gives ("1.234568e+07", "5e-01"): the same correctly rounded
  // digits.
  char text[40];
  auto [end, ec] = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, sig - 1);
  if (ec != std::errc()) return d;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && d.n < static_cast<int>(d.buf.size())) d.buf[static_cast<size_t>(d.n++)] = *p;
  if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exp);
  while (d.n > 1 && d.buf[static_cast<size_t>(d.n - 1)] == '0') --d.n;
  return d;
}

// A short text built in place (the callers' texts are short; more is dropped).
struct Text {
  std::array<char, 48> buf;
  size_t n = 0;
  void Add(char c) {
    if (n < buf.size()) buf[n++] = c;
  }
  void Add(std::string_view s) {
    for (char c : s) Add(c);
  }
  void Repeat(char c, int count) {
    for (int i = 0; i < count; ++i) Add(c);
  }
  std::string str() const { return std::string(buf.data(), n); }
};

// The powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

std::string_view MidView(std::string_view s, long start, long len) {
  long n = Len(s);
  long first = start;                          // 1-based, inclusive
  long last = len < 0 ? n : start + len - 1;   // a negative length means "to the end"
  if (len < 0 && start > n) return {};
  first = std::max(first, 1L);
  last = std::min(last, n);
  if (first > last) return {};
  return s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

std::string_view LeftView(std::string_view s, long n) {
  if (n <= 0) return {};
  return s.substr(0, static_cast<size_t>(std::min(n, Len(s))));
}

std::string_view RightView(std::string_view s, long n) {
  if (n <= 0) return {};
  long k = std::min(n, Len(s));
  return s.substr(static_cast<size_t>(Len(s) - k));
}

std::string Mid(std::string_view s, long start, long len) { return std::string(MidView(s, start, len)); }
std::string Left(std::string_view s, long n) { return std::string(LeftView(s, n)); }
std::string Right(std::string_view s, long n) { return std::string(RightView(s, n)); }

long Instr(std::string_view s, std::string_view t, long start) {
  if (start < 1) start = 1;
  if (start > Len(s)) return 0;
  if (t.empty()) return start;
  size_t pos = s.find(t, static_cast<size_t>(start - 1));
  return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

std::string UCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string LTrim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Space(long n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string StringOf(long n, char c) {
  return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string();
}

int Asc(std::string_view s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

std::string Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// VAL of the usual numbers: leading blanks, a sign, up to 15 digits with a point, and then
// anything but a blank or an exponent. False when the text needs the full reader.
bool PlainVal(std::string_view s, double* out) {
  size_t i = 0;
  while (i < s.size() && Blank(s[i])) ++i;
  if (i < s.size() && s[i] == '&') return false;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  uint64_t mantissa = 0;
  int significant = 0, afterPoint = 0;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) ++afterPoint;
      if (mantissa != 0 || c != '0') {
        if (++significant > 15) return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i < s.size() && (Blank(s[i]) || s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) return false;
  if (!digits) {
    *out = 0;
    return true;
  }
  if (afterPoint > 22) return false;
  // The mantissa and the power of ten are exact: one division rounds as strtod does.
  const double v = afterPoint ? static_cast<double>(mantissa) / kExactPowers[afterPoint] : static_cast<double>(mantissa);
  *out = negative ? -v : v;
  return true;
}

}  // namespace

double Val(std::string_view s) {
  if (double v; PlainVal(s, &v)) return v;
  // BASIC's number reader ignores blanks, tabs and line feeds anywhere in the number.
  size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
  };
  auto peek = [&]() -> char {
    skip();
    return i < s.size() ? s[i] : '\0';
  };

  auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
  if (peek() == '&') {
    ++i;
    int base = 8;
    char c = upper(peek());
    if (c == 'H') { base = 16; ++i; }
    else if (c == 'O') { ++i; }
    double v = 0;
    for (;;) {
      char d = upper(peek());
      int dv;
      if (d >= '0' && d <= '9') dv = d - '0';
      else if (base == 16 && d >= 'A' && d <= 'F') dv = d - 'A' + 10;
      else break;
      if (dv >= base) break;
      v = v * base + dv;
      ++i;
    }
    // Hex and octal constants are 16-bit integers: &H8000..&HFFFF are negative.
    if (v >= 32768 && v <= 65535) v -= 65536;
    return v;
  }

  // The number as a text strtod reads (sign, digits, point, exponent), without the blanks.
  // Most numbers are short, and one multiplication or division by an exact power of ten
  // gives the correctly rounded value, the same as strtod's; the others go to strtod.
  std::array<char, 64> small;
  std::string large;
  size_t len = 0;
  auto put = [&](char ch) {
    if (len < small.size() - 1) {
      small[len++] = ch;
      return;
    }
    if (large.empty()) large.assign(small.data(), len);
    large.push_back(ch);
    ++len;
  };
  bool negative = false;
  uint64_t mantissa = 0;
  int significant = 0, afterPoint = 0;
  char c = peek();
  if (c == '+' || c == '-') { put(c); negative = c == '-'; ++i; }
  bool digits = false, point = false;
  for (;;) {
    c = peek();
    if (c >= '0' && c <= '9') {
      put(c);
      digits = true;
      ++i;
      if (point) ++afterPoint;
      if (mantissa != 0 || c != '0') {
        ++significant;
        if (significant <= 19) mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      }
    } else if (c == '.' && !point) { put(c); point = true; ++i; }
    else break;
  }
  if (!digits) return 0;
  int exponent = 0;
  bool exponentOk = true;
  c = upper(peek());
  if (c == 'E' || c == 'D') {
    ++i;
    const size_t mark = len;
    put('e');
    char sc = peek();
    bool expNegative = false;
    if (sc == '+' || sc == '-') { put(sc); expNegative = sc == '-'; ++i; }
    bool expDigits = false;
    while (peek() >= '0' && peek() <= '9') {
      put(s[i]);
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
      else exponentOk = false;
      ++i;
      expDigits = true;
    }
    if (expNegative) exponent = -exponent;
    if (!expDigits) {
      // "1E" is the number 1: the letter is not part of it.
      len = mark;
      if (!large.empty()) large.resize(mark);
      exponent = 0;
    }
  }
  const int scale = exponent - afterPoint;
  if (exponentOk && significant <= 15 && scale >= -22 && scale <= 22) {
    // At most 15 digits: the mantissa is exact, and so is the power of ten.
    double v = static_cast<double>(mantissa);
    v = scale >= 0 ? v * kExactPowers[scale] : v / kExactPowers[-scale];
    return negative ? -v : v;
  }
  if (!large.empty()) return std::strtod(large.c_str(), nullptr);
  small[len] = '\0';
  return std::strtod(small.data(), nullptr);
}

std::string Str(float x) {
  if (std::isnan(x)) return " 0";
  // An overflowing single shows as the largest one, as BASIC leaves it after the error.
  if (std::isinf(x)) return x < 0 ? "-1.701412E+38" : " 1.701412E+38";
  Decimal d = ToDecimal(static_cast<double>(x), 7);
  if (d.n == 0) return " 0";
  Text out;
  out.Add(x < 0 ? '-' : ' ');
  const std::string_view digits = d.digits();
  const int n = d.n;
  // Fixed notation when the number needs at most 7 digits written out, counting the zeros
  // between the point and the first digit: 1234567, .0000001, .00001; else 1E+07, 1E-08.
  bool fixed = d.exp >= 0 ? d.exp < 7 : (-d.exp - 1) + n <= 7;
  if (fixed) {
    if (d.exp >= 0) {
      int intDigits = d.exp + 1;
      if (n <= intDigits) {
        out.Add(digits);
        out.Repeat('0', intDigits - n);
      } else {
        out.Add(digits.substr(0, static_cast<size_t>(intDigits)));
        out.Add('.');
        out.Add(digits.substr(static_cast<size_t>(intDigits)));
      }
    } else {
      out.Add('.');
      out.Repeat('0', -d.exp - 1);
      out.Add(digits);
    }
  } else {
    out.Add(digits[0]);
    if (n > 1) {
      out.Add('.');
      out.Add(digits.substr(1));
    }
    // The exponent with its sign and at least two digits.
    const int e = d.exp < 0 ? -d.exp : d.exp;
    out.Add('E');
    out.Add(d.exp < 0 ? '-' : '+');
    if (e >= 100) out.Add(static_cast<char>('0' + e / 100));
    out.Add(static_cast<char>('0' + e / 10 % 10));
    out.Add(static_cast<char>('0' + e % 10));
  }
  return out.str();
}

std::string PrintNum(float x) { return Str(x) + " "; }

std::string NumText(float x) {
  std::string s = Str(x);
  return (!s.empty() && s[0] == ' ') ? s.substr(1) : s;
}

namespace {

// The digits of |x| rounded half-up to `places` decimals: integer part and fraction.
// A value that is a single is rounded from its 7-digit decimal form (as BASIC sees it),
// anything else from 16 digits.
void RoundFixed(double x, int places, std::string& intPart, std::string& frac) {
  double ax = std::fabs(x);
  bool single = static_cast<double>(static_cast<float>(x)) == x;
  Decimal d = ToDecimal(ax, single ? 7 : 16);
  // Lay the digits out as a fixed-point string with `places` + 1 decimals (one spare to
  // round from), then round.
  std::string all;  // digits without the point
  int pointAt;      // number of integer digits in `all`
  if (d.n == 0) {
    all = "0";
    pointAt = 1;
  } else if (d.exp >= 0) {
    all = d.digits();
    pointAt = d.exp + 1;
    if (static_cast<int>(all.size()) < pointAt) all.append(static_cast<size_t>(pointAt) - all.size(), '0');
  } else {
    all = std::string(static_cast<size_t>(-d.exp), '0') + std::string(d.digits());  // leading "0" integer digit
    pointAt = 1;
  }
  int want = pointAt + places;  // digits kept
  if (static_cast<int>(all.size()) < want + 1) all.append(static_cast<size_t>(want + 1) - all.size(), '0');
  bool up = all[static_cast<size_t>(want)] >= '5';
  all.resize(static_cast<size_t>(want));
  if (up) {
    int k = want - 1;
    while (k >= 0 && all[static_cast<size_t>(k)] == '9') all[static_cast<size_t>(k--)] = '0';
    if (k >= 0) ++all[static_cast<size_t>(k)];
    else { all.insert(all.begin(), '1'); ++pointAt; }
  }
  intPart = all.substr(0, static_cast<size_t>(pointAt));
  frac = all.substr(static_cast<size_t>(pointAt));
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

std::string WithCommas(const std::string& digits) {
  std::string r;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r.push_back(',');
    r.push_back(digits[static_cast<size_t>(i)]);
  }
  return r;
}

}  // namespace

std::string PrintUsing(std::string_view picture, double x) {
  // Split the picture into literal text before, the numeric field, literal text after.
  auto isField = [](char c) { return c == '#' || c == ',' || c == '.' || c == '$' || c == '*' || c == '+'; };
  size_t b = 0;
  while (b < picture.size()) {
    char c = picture[b];
    bool starts = c == '#' || (c == '.' && b + 1 < picture.size() && picture[b + 1] == '#') ||
                  (c == '+' && b + 1 < picture.size() && isField(picture[b + 1])) ||
                  (c == '$' && b + 1 < picture.size() && picture[b + 1] == '$') ||
                  (c == '*' && b + 1 < picture.size() && picture[b + 1] == '*');
    if (starts) break;
    ++b;
  }
  if (b == picture.size()) return std::string(picture);  // no numeric field at all
  std::string out(picture.substr(0, b));

  size_t i = b;
  bool leadPlus = false, dollar = false, stars = false, commas = false, trailMinus = false,
       trailPlus = false;
  int before = 0, after = 0;
  bool point = false;
  if (picture[i] == '+') { leadPlus = true; ++before; ++i; }
  if (i + 1 < picture.size() && picture[i] == '*' && picture[i + 1] == '*') {
    stars = true; before += 2; i += 2;
    if (i < picture.size() && picture[i] == '$') { dollar = true; ++before; ++i; }
  } else if (i + 1 < picture.size() && picture[i] == '$' && picture[i + 1] == '$') {
    dollar = true; before += 2; i += 2;
  }
  for (; i < picture.size(); ++i) {
    char c = picture[i];
    if (c == '#') { (point ? after : before)++; }
    else if (c == ',' && !point) { commas = true; ++before; }
    else if (c == '.' && !point) { point = true; }
    else break;
  }
  if (i < picture.size() && picture[i] == '-') { trailMinus = true; ++i; }
  else if (i < picture.size() && picture[i] == '+' && !leadPlus) { trailPlus = true; ++i; }
  const int width = before + (point ? 1 + after : 0);
  const bool neg = x < 0;

  std::string intDigits, frac;
  RoundFixed(x, after, intDigits, frac);
  bool isZero = intDigits.empty() && frac.find_first_not_of('0') == std::string::npos;
  bool showNeg = neg && !isZero;

  std::string sign;
  if (leadPlus) sign = showNeg ? "-" : "+";
  else if (showNeg && !trailMinus && !trailPlus) sign = "-";
  std::string trail;
  if (trailMinus) trail = showNeg ? "-" : " ";
  else if (trailPlus) trail = showNeg ? "-" : "+";

  auto body = [&](bool leadingZero) {
    std::string ip = intDigits.empty() && leadingZero ? "0" : intDigits;
    std::string s = commas ? WithCommas(ip) : ip;
    if (dollar) s = "$" + s;
    s = sign + s;
    if (point) s += "." + frac;
    return s;
  };
  // The leading zero of a number below 1 is shown when there is room for it.
  std::string num = body(true);
  if (static_cast<int>(num.size()) > width) num = body(false);
  if (static_cast<int>(num.size()) > width) {
    out += "%" + body(true) + trail;
  } else {
    out += std::string(static_cast<size_t>(width) - num.size(), stars ? '*' : ' ') + num + trail;
  }
  out += picture.substr(i);
  return out;
}

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

long Cint(double x) {
  // Adding and taking away 1.5 * 2^52 leaves x rounded to a whole number, halves to the
  // even one (the rounding of every addition), wherever |x| < 2^51.
  constexpr double kRounder = 6755399441055744.0;
  if (std::fabs(x) < 2251799813685248.0) return static_cast<long>((x + kRounder) - kRounder);
  double f = std::floor(x);
  double diff = x - f;
  long r = static_cast<long>(f);
  if (diff > 0.5 || (diff == 0.5 && (r % 2 != 0))) ++r;
  return r;
}

// QuickBASIC's generator: a 24-bit linear congruential sequence; RANDOMIZE mixes the high
// half of the seed's double into the middle bytes of the state (its low byte is cleared,
// so a seed always restarts the same sequence).
void Random::Randomize(double seed) {
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  uint32_t hi = static_cast<uint32_t>(bits >> 32);
  uint32_t m = (hi ^ (hi >> 16)) & 0xFFFF;
  state_ = m << 8;  // the same seed always gives the same sequence
}

float Random::Rnd() {
  state_ = (state_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace zova::basic
