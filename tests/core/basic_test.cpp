// The BASIC helpers: the exact texts STR$, VAL and PRINT USING produce, and string slicing
// that never fails on odd arguments.
#include "core/basic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace zova::basic {
namespace {

// The first character is a minus or, for zero and above, a blank. At most seven significant digits
// follow, so 12345678 is rounded to 1.234568 and needs an exponent.
TEST(BasicStr, SinglePrecisionTexts) {
  struct Case { float x; const char* want; };
  const Case cases[] = {
      {5, " 5"},           {-5, "-5"},
      {0, " 0"},           {0.5f, " .5"},
      {-0.25f, "-.25"},    {1200, " 1200"},
      {1.0f / 3, " .3333333"}, {2.0f / 3, " .6666667"},
      {123.456f, " 123.456"},  {38.5f, " 38.5"},
      {0.1f, " .1"},       {-1.5f, "-1.5"},
      {1234567, " 1234567"},   {9999999, " 9999999"},
      {1e7f, " 1E+07"},    {12345678, " 1.234568E+07"},
      {-1e7f, "-1E+07"},
      // Just below .1 a fixed text would need 8 digits, so the exponent form is used.
      {0.099999994f, " 9.999999E-02"},
      {0.001f, " .001"},
      // Small numbers stay fixed while the written-out digits, zeros after the point
      // included, are at most 7.
      {1e-5f, " .00001"},  {1e-6f, " .000001"},
      {1e-7f, " .0000001"}, {1e-8f, " 1E-08"},
      {1.0f / 3000, " 3.333333E-04"}, {1.5e-7f, " 1.5E-07"},
      {1e20f, " 1E+20"},   {-2.5e-12f, "-2.5E-12"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.x), c.want) << "x=" << c.x;
}

// PrintNum is the Str text with one blank added behind it; NumText is the same text without the
// leading blank, while a minus stays.
TEST(BasicStr, PrintNumAndNumText) {
  EXPECT_EQ(PrintNum(5), " 5 ");
  EXPECT_EQ(PrintNum(-0.25f), "-.25 ");
  EXPECT_EQ(NumText(5), "5");
  EXPECT_EQ(NumText(-5), "-5");
  EXPECT_EQ(NumText(0.5f), ".5");
}

TEST(BasicVal, ReadsLeadingNumber) {
  // Blanks inside a number are skipped, so "1 2" is 12, and reading stops at the first character
  // that does not fit. &HFFFF gives -1 because hex values are taken as signed 16-bit integers. An
  // exponent letter without digits is ignored: "3E+" is 3.
  struct Case { const char* s; double want; };
  const Case cases[] = {
      {" 12.5abc", 12.5}, {"-3", -3},      {"1 2", 12},    {"abc", 0},
      {"1E3", 1000},      {"1e-2", 0.01},  {"2D2", 200},   {"&H1F", 31},
      {"&h1f", 31},       {"&O17", 15},    {"&17", 15},    {"&HFFFF", -1},
      {".", 0},           {"+.5", 0.5},    {"", 0},        {"-", 0},
      {"1E", 1},          {"3E+", 3},      {"12.5.6", 12.5}, {"  - 4 2", -42},
      {"\t7\n", 7},       {"0045", 45},    {"5W", 5},      {"1.5E+2X", 150},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.s), c.want) << "s=\"" << c.s << "\"";
}

// STR$ as printf spells it: "%.6e", digits and exponent taken apart and laid out again.
std::string ReferenceStr(float x) {
  if (std::isnan(x)) return " 0";
  // Infinity has no text of its own and is spelled as the largest number with its sign.
  if (std::isinf(x)) return x < 0 ? "-1.701412E+38" : " 1.701412E+38";
  // Negative zero compares equal to 0 as well, so it leaves here without a minus.
  if (x == 0) return " 0";
  char buf[64];
  // One digit before the point and six after it make the seven significant digits. Widening to
  // double is exact, so printf rounds the value of the float itself.
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(x)));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  // The loop stopped p at the e, so atoi reads the signed exponent behind it: 12345678 prints as
  // 1.234568e+07 and gives the digits 1234568 and exp 7.
  int exp = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  std::string out = x < 0 ? "-" : " ";
  // From 1 up, fixed form is used below ten million. Under 1, the zeros after the point and the
  // digits may total 7: 1e-7 has 6 + 1 and stays fixed, while 1.5e-7 has 6 + 2 and takes an
  // exponent.
  if (exp >= 0 ? exp < 7 : (-exp - 1) + n <= 7) {
    if (exp < 0) return out + "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    // Puts back the zeros stripped above when they belong before the point: 1200 has digits 12 and
    // exp 3, so two zeros follow.
    if (n <= exp + 1) return out + digits + std::string(static_cast<size_t>(exp + 1 - n), '0');
    return out + digits.substr(0, static_cast<size_t>(exp + 1)) + "." + digits.substr(static_cast<size_t>(exp + 1));
  }
  char e[16];
  std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  // A single digit gets no point, which gives 1E+07 and not 1.E+07.
  return out + digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + e;
}

TEST(BasicStr, SpellsEverySingleAsPrintfRoundsIt) {
  // Halves at the seventh digit (rounded to even, as printf does), the ends of the range,
  // subnormals, and a spread of bit patterns over every exponent.
  std::vector<float> xs = {1234567.5f, 1234568.5f, 9999999.5f, 0.5f, 2.5e-8f, 3.4028235e38f,
                           1.17549435e-38f, 1.4e-45f, 7.0e-45f, -0.0f, 99999.95f, 0.00001f};
  // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
  std::mt19937 gen(20240615);
  for (int i = 0; i < 200000; ++i) {
    // All 32 bits are random, so NaNs and infinities turn up too and go through the special cases
    // of ReferenceStr.
    uint32_t bits = static_cast<uint32_t>(gen());
    float x;
    std::memcpy(&x, &bits, sizeof x);
    xs.push_back(x);
  }
  // Eighths from -2500 to 2500 are exact in a float and need at most four digits before the point
  // and three after, so they are checked without any rounding.
  for (int i = -20000; i <= 20000; ++i) xs.push_back(static_cast<float>(i) / 8);
  for (float x : xs) ASSERT_EQ(Str(x), ReferenceStr(x)) << "bits of x: " << std::hexfloat << x;
}

// VAL as the text it reads, handed to strtod: sign, digits and point, exponent, blanks out.
double ReferenceVal(const std::string& s) {
  // Collects a cleaned copy that strtod can read in one go. The & forms are not handled here, so
  // the texts compared below must not contain them.
  std::string t;
  size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
  };
  skip();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) t += s[i++];
  bool digits = false, point = false;
  for (;; ++i) {
    // Skipping before each character joins digits that blanks keep apart. A second point ends the
    // number, so "12.5.6" is read as 12.5.
    skip();
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { t += s[i]; digits = true; }
    else if (i < s.size() && s[i] == '.' && !point) { t += '.'; point = true; }
    else break;
  }
  // A lone sign or point counts as plain 0, so "-" does not become negative zero, whereas "-0"
  // does.
  if (!digits) return 0;
  skip();
  // D marks an exponent just as E does, but strtod does not know it, so e is written for both.
  if (i < s.size() && (std::toupper(static_cast<unsigned char>(s[i])) == 'E' || std::toupper(static_cast<unsigned char>(s[i])) == 'D')) {
    std::string e = "e";
    ++i;
    skip();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) e += s[i++];
    bool any = false;
    for (skip(); i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, skip()) { e += s[i]; any = true; }
    // The exponent is added when at least one digit was found; otherwise the letter and sign are
    // dropped and "1E" stays 1.
    if (any) t += e;
  }
  return std::strtod(t.c_str(), nullptr);
}

TEST(BasicVal, ReadsEveryNumberAsStrtodDoes) {
  // Hard cases for decimal conversion: more digits than a double holds, 2^53 + 1 halfway between
  // two doubles, the smallest subnormal, and exponents that overflow or underflow.
  std::vector<std::string> texts = {"0.1", "-0", "-0.0", "123456789012345", "1234567890123456",
                                    "12345678901234567890123", "9007199254740993", "1e22", "1e23",
                                    "4.9e-324", "1e-400", "1e400", "2.2250738585072011e-308",
                                    "0.000000000000000000000000000001", "1 2 3 . 4 5 E - 2",
                                    "00000000000000000000000000000000001", "1D-22", "7E+0022",
                                    std::string(200, '9'), "." + std::string(100, '0') + "1"};
  std::mt19937 gen(20240615);
  const std::string alphabet = "0123456789.";
  for (int i = 0; i < 100000; ++i) {
    std::string t = i % 3 == 0 ? "-" : "";
    const int len = 1 + static_cast<int>(gen() % 20);
    // A point can appear at the 7th and 14th characters alone, so a text has at most two, and the
    // second one tests where reading stops.
    for (int k = 0; k < len; ++k) t += alphabet[gen() % (k % 7 == 6 ? alphabet.size() : 10)];
    // Every fourth text gets an exponent from 0 to 39. Index 4 gives E-, 8 gives d- and 16 gives
    // d+, so both letters and both signs occur.
    if (i % 4 == 0) t += (i % 8 ? "E" : "d") + std::string(i % 16 ? "-" : "+") + std::to_string(gen() % 40);
    texts.push_back(t);
  }
  for (const auto& t : texts) {
    const double want = ReferenceVal(t), got = Val(t);
    // Comparing the bytes demands the same last bit and also tells -0 from 0, which == would not.
    ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "\"" << t << "\": " << got << " vs " << want;
  }
}

TEST(BasicStrings, SlicingNeverFails) {
  EXPECT_EQ(Mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(Mid("ABCDEF", 4), "DEF");
  EXPECT_EQ(Mid("ABCDEF", 5, 10), "EF");
  EXPECT_EQ(Mid("ABCDEF", 7, 1), "");
  EXPECT_EQ(Mid("ABCDEF", 100), "");
  // Positions count from 1, and a start before the text uses up length: start 0 with length 2
  // covers positions 0 and 1, which leaves just A.
  EXPECT_EQ(Mid("ABCDEF", 0, 2), "A");
  EXPECT_EQ(Mid("ABCDEF", -3, 2), "");
  EXPECT_EQ(Mid("ABCDEF", -3), "ABCDEF");
  EXPECT_EQ(Mid("ABCDEF", 2, 0), "");
  EXPECT_EQ(Mid("", 1, 1), "");
  EXPECT_EQ(Left("ABC", 2), "AB");
  EXPECT_EQ(Left("ABC", 9), "ABC");
  EXPECT_EQ(Left("ABC", -1), "");
  EXPECT_EQ(Right("ABC", 2), "BC");
  EXPECT_EQ(Right("ABC", 9), "ABC");
  EXPECT_EQ(Right("ABC", 0), "");
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(Space(-2), "");
  EXPECT_EQ(StringOf(4, '*'), "****");
  EXPECT_EQ(StringOf(-1, '*'), "");
}

TEST(BasicStrings, Instr) {
  struct Case { const char* s; const char* t; long start; long want; };
  // The result is a position from 1, or 0 when nothing is found. A start below 1 searches from the
  // beginning. An empty pattern is found at the start position as long as that lies inside the
  // text, so start 4 in ABC gives 0.
  const Case cases[] = {
      {"ABCABC", "BC", 1, 2}, {"ABCABC", "BC", 3, 5}, {"ABCABC", "X", 1, 0},
      {"ABCABC", "BC", 6, 0}, {"ABCABC", "BC", 99, 0}, {"ABCABC", "BC", -4, 2},
      {"ABC", "", 1, 1},      {"ABC", "", 3, 3},      {"ABC", "", 4, 0},
      {"", "", 1, 0},         {"AB", "ABC", 1, 0},    {"ABC", "C", 3, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Instr(c.s, c.t, c.start), c.want) << c.s << " / " << c.t << " from " << c.start;
}

TEST(BasicStrings, CaseTrimAscChr) {
  EXPECT_EQ(UCase("ab1-Cd"), "AB1-CD");
  EXPECT_EQ(LCase("AB1-cD"), "ab1-cd");
  EXPECT_EQ(LTrim("  a b  "), "a b  ");
  EXPECT_EQ(RTrim("  a b  "), "  a b");
  EXPECT_EQ(LTrim("   "), "");
  EXPECT_EQ(RTrim(""), "");
  EXPECT_EQ(LTrim("\ta"), "\ta");  // only blanks are trimmed
  EXPECT_EQ(Asc("A"), 65);
  EXPECT_EQ(Asc(""), 0);
  // The byte must be read as unsigned; a signed char would give -8.
  EXPECT_EQ(Asc("\xF8"), 248);
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(248), "\xF8");
  // The size is checked because a comparison with a literal would stop at the NUL and see an empty
  // text.
  EXPECT_EQ(Chr(0).size(), 1u);
}

TEST(BasicNumbers, IntFixCint) {
  struct Case { double x; double intv; double fix; long cint; };
  // Int goes down, Fix goes toward zero and Cint goes to the nearest whole number with halves to
  // even: -2.5 gives -3, -2 and -2, while -3.5 gives -4, -3 and -4.
  const Case cases[] = {
      {2.5, 2, 2, 2},     {3.5, 3, 3, 4},      {-2.5, -3, -2, -2},  {-3.5, -4, -3, -4},
      {2.4, 2, 2, 2},     {2.6, 2, 2, 3},      {-2.6, -3, -2, -3},  {0, 0, 0, 0},
      {-0.5, -1, 0, 0},   {0.5, 0, 0, 0},      {1.5, 1, 1, 2},      {7, 7, 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Int(c.x), c.intv) << c.x;
    EXPECT_EQ(Fix(c.x), c.fix) << c.x;
    EXPECT_EQ(Cint(c.x), c.cint) << c.x;
  }
  EXPECT_EQ(Sng(0.1), 0.1f);
}

TEST(BasicNumbers, CintRoundsHalvesToEvenEverywhere) {
  // CINT as a floor and a look at the fraction.
  auto reference = [](double x) {
    double f = std::floor(x);
    long r = static_cast<long>(f);
    // The floor goes up when the fraction is above a half, or exactly a half with an odd floor:
    // 2.5 stays 2 and 3.5 becomes 4. Testing against 0 matters because a negative odd number
    // leaves -1, not 1.
    if (x - f > 0.5 || (x - f == 0.5 && r % 2 != 0)) ++r;
    return r;
  };
  // Includes the neighbours of 0.5, which adding a half and flooring would get wrong, and values
  // near the limit where a double can still hold a fraction. 1e18 needs a 64-bit long.
  std::vector<double> xs = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                            4503599627370495.5, -4503599627370495.5, 2251799813685247.5, 2251799813685248.5,
                            9007199254740993.0, -1e15 - 0.5, 1e18, -1e18, 32767.5, -32768.5};
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  for (int i = 0; i < 100000; ++i) {
    xs.push_back(wide(gen));
    // Random doubles almost never end in exactly .5, so ties are built on purpose.
    xs.push_back(std::round(wide(gen)) + 0.5);
    xs.push_back(static_cast<float>(wide(gen) / 64));
  }
  for (double x : xs) ASSERT_EQ(Cint(x), reference(x)) << std::hexfloat << x;
}

TEST(BasicPrintUsing, Pictures) {
  struct Case { const char* pic; double x; const char* want; };
  // A leading % marks a number wider than its picture, judged after rounding: 99.96 in ##.#
  // becomes 100.0, five characters for four places. Halves go up here, unlike in Cint. Characters
  // that are not part of the number picture, such as T= and F, are copied as they are.
  const Case cases[] = {
      {"###", 5, "  5"},
      {"###", -5, " -5"},
      {"###", 2.5, "  3"},           // rounds half up
      {"###", 999, "999"},
      {"###", 1000, "%1000"},
      {"###", -100, "%-100"},
      {"##.#", 3.14159, " 3.1"},
      {"##.#", 0.5, " 0.5"},
      {"##.#", -3.15f, "-3.2"},
      {"##.#", 99.96, "%100.0"},
      {"#.##", -0.5, "-.50"},        // the sign takes the leading zero's place
      {".##", 0.5, ".50"},
      {"####.##", 12.345f, "  12.35"},
      {"####.##", 0, "   0.00"},
      {"####.##", 1234.5, "1234.50"},
      {"###,###", 1234, "  1,234"},
      {"###,###", 123456, "123,456"},
      {"###,###", 12, "     12"},
      {"###,###", 1234567, "%1,234,567"},
      {"+###", 12, " +12"},
      {"+###", -12, " -12"},
      {"###-", -12, " 12-"},
      {"###-", 12, " 12 "},
      {"$$###", 12, "  $12"},
      {"**###", 12, "***12"},
      {"T=###F", 72, "T= 72F"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintUsing(c.pic, c.x), c.want) << c.pic << " " << c.x;
}

TEST(BasicRandom, DeterministicInUnitInterval) {
  Random a, b;
  for (int i = 0; i < 1000; ++i) {
    float r = a.Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ASSERT_EQ(r, b.Rnd());
  }
  // Reseeding restarts a sequence whatever came before; different seeds differ.
  Random c, d;
  c.Randomize(42);
  d.Rnd();
  d.Rnd();
  d.Randomize(42);
  // The first draw is stored so that two draws in a row can be compared from each generator.
  float first = c.Rnd();
  EXPECT_EQ(first, d.Rnd());
  EXPECT_EQ(c.Rnd(), d.Rnd());
  Random e;
  e.Randomize(43);
  Random f;
  f.Randomize(42);
  EXPECT_NE(e.Rnd(), f.Rnd());
  // The sequence is not stuck.
  Random g;
  // The two calls may run in either order, which does not matter for a test of inequality.
  EXPECT_NE(g.Rnd(), g.Rnd());
}

}  // namespace
}  // namespace zova::basic
