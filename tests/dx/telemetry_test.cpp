// Telemetry: the field reader, the description texts from the MAIL log and the own outgoing
// lines, the scaled and labelled sample rows, and the TLM page.
#include "dx/telemetry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "test_station.h"

namespace zova {

using namespace zova::dx;

namespace {

// An ALL BEACONS line of a sample from N0TLM received at 12:00 on the 15th.
Rec120 Sample(const std::string& info, const std::string& stamp = "151200") {
  return Rec120("N0TLM     " + stamp + " " + info);
}

TEST(Telemetry, NextFieldReadsUpToEachCommaAndLeavesTheMessageNumber) {
  struct Case {
    const char* text;
    std::vector<std::string> fields;  // the first five fields
  } cases[] = {
      {"a,b,c", {"a", "b", "c", "", ""}},
      {"Vbat,Temp{3", {"Vbat", "Temp", "", "", ""}},
      {",,x,", {"", "", "x", "", ""}},
      {"", {"", "", "", "", ""}},
      {"{3", {"", "", "", "", ""}},
      {"one", {"one", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    size_t pos = 1;
    for (const auto& want : c.fields) EXPECT_EQ(NextField(c.text, pos), want) << c.text;
  }
}

TEST(Telemetry, WithoutDescriptionsTheRawReadingsShowUnderTheDefaults) {
  const TlmLayout l = TlmLayoutOf(TlmTexts{});
  EXPECT_EQ(l.title, "DEFAULT TITLE");
  EXPECT_EQ(TlmNameRow(l), "SER TIME Analog1  Analog2  Anlog3 Anlog4 Reltv4 Digtl1 Digtl2 Digtl3 Dig4 Dig5 ");
  EXPECT_EQ(TlmUnitRow(l), "         units1   units2   units3 units4 unts5  BIT    BIT    BIT    BIT  BIT  ");
  EXPECT_EQ(TlmSampleRow(Sample("T#005,199,000,255,073,10110"), l),
            "005 1200  199      0        255    73     73    on     ...    on     on   ...  ");
}

TEST(Telemetry, DescriptionsScaleAndLabelTheSamples) {
  TlmTexts texts;
  texts.parm = "Vbat,Temp,Wind,Rain,Gust,Door,Pwr,Heat,Fan,Alarm{4";
  texts.unit = "volts,degF,mph,in,mph,open,mains,on,run,set";
  texts.eqns = "0,0.1,0,0,1,-40,0,0.5,0,0.01,0,0,0,2,0";
  texts.bits = "10111,WEATHER{3";
  const TlmLayout l = TlmLayoutOf(texts);
  EXPECT_EQ(l.title, "WEATHER");
  EXPECT_EQ(TlmNameRow(l), "SER TIME Vbat     Temp     Wind   Rain   Gust   Door   Pwr    Heat   Fan  Alarm");
  EXPECT_EQ(TlmUnitRow(l), "         volts    degF     mph    in     mph    BIT    BIT    BIT    BIT  BIT  ");
  // Channel 1: 0.1 x; channel 2: x - 40; channel 3: 0.5 x; channel 4: 0.01 x squared;
  // channel 5 reads channel 4 through 2 x. Bit 2 shows its label when it is 0, the others
  // when they are 1.
  EXPECT_EQ(TlmSampleRow(Sample("T#012,138,112,030,020,11111"), l),
            "012 1200  13.8     72       15     4      40    open   ...    on     run  set  ");
  EXPECT_EQ(TlmSampleRow(Sample("T#013,138,012,030,020,00000"), l),
            "013 1200  13.8    -28       15     4      40    ...    mains  ...    ...  ...  ");
}

TEST(Telemetry, WhatDoesNotReadShowsBlank) {
  TlmTexts texts;
  texts.eqns = "1E+38,1,0,0,1,0,0,1,0,0,1,0,0,1,0";  // channel 1 overflows
  const TlmLayout l = TlmLayoutOf(texts);
  EXPECT_EQ(TlmSampleRow(Sample("T#007,199,abc,-12,1.5"), l),
            "007 1200                   -12     1.5    1.5                                  ");
  EXPECT_EQ(TlmSampleRow(Sample("T#008,"), l),
            "008 1200                                                                       ");
  EXPECT_TRUE(IsTlmSample(Sample("T#008,")));
  EXPECT_FALSE(IsTlmSample(Sample("T#0081199,000")));
  EXPECT_FALSE(IsTlmSample(Sample("t#008,199")));
}

TEST(Telemetry, OwnOutgoingLinesOverrideTheMailAndTheNewestMailCounts) {
  test::TestStation ts;
  Station& st = ts.st();
  auto& m = st.msg;
  // The ring's newest line is 2; line 3 is older (it was written before the ring wrapped).
  m.Mail[3] = "N0TLM>N0TLM:PARM.Old1,Old2";
  m.Mail[1] = "N0TLM>N0TLM:UNIT.v,F";
  m.Mail[2] = "N0TLM>N0TLM:PARM.New1,New2{5";
  m.MailIdx = 2;
  m.OutMsg[1] = "To N0DEMO   :BITS.00000,OWN STATION{3";
  m.OutCnt = 1;
  const TlmLayout l = TlmLayoutOf(TlmDescriptions(st));
  EXPECT_EQ(l.names[0], "New1");
  EXPECT_EQ(l.names[1], "New2");
  EXPECT_EQ(l.names[2], "") << "a description replaces the defaults whole";
  EXPECT_EQ(l.labels[1], "F");
  EXPECT_EQ(l.title, "OWN STATION");
  EXPECT_EQ(l.senses, "00000");
}

TEST(Telemetry, ThePageListsTheSixteenNewestSamplesNewestFirst) {
  test::TestStation ts;
  Station& st = ts.st();
  auto& t = st.tbl;
  auto serial = [](int i) { return std::string(i < 10 ? "00" : "0") + std::to_string(i); };
  for (int i = 1; i <= 20; ++i) {
    t.AllBcns[++t.AllCnt] = Sample("T#" + serial(i) + ",100,000,000,000,11111");
    // Other lines between the samples, and one that only looks like a sample.
    t.AllBcns[++t.AllCnt] = Sample(i == 20 ? "T#999 no comma" : ">a beacon");
  }
  TlmPage(st, true);
  EXPECT_EQ(st.pages.Page, Page::Tlm);
  EXPECT_EQ(st.scr().TextRow(2).substr(2, 34), " ZOVA TELEMETRY FOR DEFAULT TITLE ");
  EXPECT_EQ(st.scr().TextRow(4).substr(0, 17), "SER TIME Analog1 ");
  EXPECT_EQ(st.scr().TextRow(6).substr(0, 9), "--- ---- ");
  for (int r = 0; r < 16; ++r) EXPECT_EQ(st.scr().TextRow(7 + r).substr(0, 3), serial(20 - r)) << r;
  EXPECT_EQ(st.scr().TextRow(23), std::string(80, ' '));
  // The yellow title box inside its frame.
  EXPECT_EQ(st.scr().Point(2, 2), 5);
  EXPECT_EQ(st.scr().Point(10, 10), 14);
}

}  // namespace
}  // namespace zova
