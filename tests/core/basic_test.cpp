// The BASIC helpers: the exact texts STR$, VAL and PRINT USING produce, and string slicing
// that never fails on odd arguments.
#include "core/basic.h"

#include <gtest/gtest.h>

#include <string>

namespace zova::basic {
namespace {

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

TEST(BasicStr, PrintNumAndNumText) {
  EXPECT_EQ(PrintNum(5), " 5 ");
  EXPECT_EQ(PrintNum(-0.25f), "-.25 ");
  EXPECT_EQ(NumText(5), "5");
  EXPECT_EQ(NumText(-5), "-5");
  EXPECT_EQ(NumText(0.5f), ".5");
}

TEST(BasicVal, ReadsLeadingNumber) {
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

TEST(BasicStrings, SlicingNeverFails) {
  EXPECT_EQ(Mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(Mid("ABCDEF", 4), "DEF");
  EXPECT_EQ(Mid("ABCDEF", 5, 10), "EF");
  EXPECT_EQ(Mid("ABCDEF", 7, 1), "");
  EXPECT_EQ(Mid("ABCDEF", 100), "");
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
  EXPECT_EQ(Asc("\xF8"), 248);
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(248), "\xF8");
  EXPECT_EQ(Chr(0).size(), 1u);
}

TEST(BasicNumbers, IntFixCint) {
  struct Case { double x; double intv; double fix; long cint; };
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

TEST(BasicPrintUsing, Pictures) {
  struct Case { const char* pic; double x; const char* want; };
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
  EXPECT_NE(g.Rnd(), g.Rnd());
}

}  // namespace
}  // namespace zova::basic
