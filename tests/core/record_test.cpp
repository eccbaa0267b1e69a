// Fixed-width records: the width never changes, columns count from 1, and access outside
// the record is clipped rather than failing.
#include "core/record.h"

#include <gtest/gtest.h>

#include <string>

namespace zova {
namespace {

TEST(Record, AssignPadsAndCuts) {
  Record<8> r("AB");
  EXPECT_EQ(r.str(), "AB      ");
  r = "ABCDEFGHIJK";
  EXPECT_EQ(r.str(), "ABCDEFGH");
  r = "";
  EXPECT_TRUE(r.blank());
  EXPECT_EQ(r.str().size(), 8u);
  Rec80 p;
  EXPECT_EQ(p.str(), std::string(80, ' '));
}

TEST(Record, ColumnAccessIsOneBasedAndClipped) {
  Record<10> r("ABCDEFGHIJ");
  struct Case { size_t a, b; const char* want; };
  const Case cases[] = {
      {1, 1, "A"}, {3, 5, "CDE"}, {8, 15, "HIJ"}, {0, 2, "AB"}, {6, 5, ""}, {11, 12, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(r.cols(c.a, c.b), c.want) << c.a << ".." << c.b;
  EXPECT_EQ(r.from(9), "IJ");
  EXPECT_EQ(r.col(1), 'A');
  EXPECT_EQ(r.col(10), 'J');
  EXPECT_EQ(r.col(0), ' ');
  EXPECT_EQ(r.col(11), ' ');
}

TEST(Record, PutNeverChangesWidth) {
  Record<10> r("ABCDEFGHIJ");
  r.put(9, "xyz");  // the part past column 10 is dropped
  EXPECT_EQ(r.str(), "ABCDEFGHxy");
  r.put(11, "Q");
  r.put(0, "Q");
  EXPECT_EQ(r.str(), "ABCDEFGHxy");
  r.putField(2, 4, "1");  // padded to the field
  EXPECT_EQ(r.str(), "A1  EFGHxy");
  r.putField(5, 6, "LONGER");  // cut to the field
  EXPECT_EQ(r.str(), "A1  LOGHxy");
  r.putField(9, 12, "zz");  // a field past the end is refused
  EXPECT_EQ(r.str(), "A1  LOGHxy");
  r.setCol(10, '+');
  r.setCol(11, '+');
  EXPECT_EQ(r.str(), "A1  LOGHx+");
  EXPECT_EQ(r.str().size(), 10u);
}

TEST(Record, TrimmedAndEquality) {
  Record<12> r("W1AW  NEW");
  EXPECT_EQ(r.trimmed(), "W1AW  NEW");
  Record<12> s("W1AW  NEW   ");
  EXPECT_EQ(r, s);
  s.setCol(12, 'x');
  EXPECT_FALSE(r == s);
  r.clear();
  EXPECT_EQ(r.trimmed(), "");
  EXPECT_TRUE(r.blank());
}

}  // namespace
}  // namespace zova
