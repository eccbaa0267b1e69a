// The TNC-2 interpreter of the KISS port and of tncsim: what the station's initialisation
// leaves set, the command abbreviations, the UNPROTO query, converse lines as frames,
// control-C, errors, the monitored-line format, the digipeater rule.
#include <gtest/gtest.h>

#include <fstream>

#include "link/tnc2.h"

namespace zova::link {
namespace {

constexpr std::time_t kT0 = 1718454896;  // 2024-06-15 12:34:56 UTC

class Tnc2Test : public ::testing::Test {
 protected:
  // Sends text; returns what the TNC printed.
  std::string Send(std::string_view text) {
    last = tnc.Input(text, kT0);
    return last.toStation;
  }
  std::string Cmd(std::string_view line) { return Send(std::string(line) + "\r"); }
  Tnc2Test() { tnc.Input("ECHO OFF\r", kT0); }
  Tnc tnc;
  Output last;
};

std::vector<std::string> CommandLines(const std::string& file) {
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/data/SYSTEM/" + file);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] != '*') lines.push_back(line);
  }
  return lines;
}

TEST_F(Tnc2Test, StationInitialisationLeavesTheSettingsAndPrompts) {
  for (const char* file : {"initTAPR.tnc", "initAEA.tnc"}) {
    SCOPED_TRACE(file);
    tnc = Tnc();
    std::string printed = Send("\x03\x03\x03");
    EXPECT_EQ(printed, "\r\ncmd:\r\ncmd:\r\ncmd:");  // AUTOLF is on until the file says otherwise
    auto lines = CommandLines(file);
    ASSERT_GE(lines.size(), 10u);
    for (auto& l : lines) printed += Cmd(l);
    for (const char* l : {"UN ZOVA VIA RELAY", "MYCALL KB1ABC-9", "|a", "MYA RELAY"}) printed += Cmd(l);
    printed += Cmd("conv");

    EXPECT_EQ(printed.find('?'), std::string::npos) << printed;
    size_t prompts = 0;
    for (size_t at = 0; (at = printed.find("cmd:", at)) != std::string::npos; at += 4) ++prompts;
    EXPECT_EQ(prompts, 3 + lines.size() + 4);  // every command but conv ends in a prompt
    EXPECT_TRUE(printed.ends_with("\rcmd:\r")) << "conv prints no prompt";
    EXPECT_TRUE(tnc.converse());
    EXPECT_EQ(tnc.mycall(), "KB1ABC-9");
    EXPECT_EQ(tnc.unprotoDest(), "ZOVA");
    EXPECT_EQ(tnc.unprotoPath(), std::vector<std::string>{"RELAY"});
    EXPECT_EQ(tnc.aliases(), std::vector<std::string>{"RELAY"});
    EXPECT_EQ(tnc.stream(), "|a");
    EXPECT_EQ(tnc.Setting("ECHO"), "OFF");
    EXPECT_EQ(tnc.Setting("FLOW"), "OFF");
    EXPECT_EQ(tnc.Setting("MONITOR"), "ON");
    EXPECT_EQ(tnc.Setting("AUTOLF"), "OFF");
    EXPECT_EQ(tnc.Setting("HEADERLN"), "OFF");
    EXPECT_EQ(tnc.Setting("MSTAMP"), "OFF");
    // Lines now end in a CR alone, and nothing the station types comes back.
    EXPECT_EQ(Send("\x03"), "\rcmd:");
    EXPECT_EQ(Cmd("MYCALL"), "\rMYCALL KB1ABC-9\rcmd:");
  }
}

TEST_F(Tnc2Test, CommandsAreCaseInsensitiveAndAbbreviatedAsOnATnc2) {
  struct Case {
    const char* typed;
    const char* command;
  } cases[] = {
      {"UN", "UNPROTO"},   {"u", "UNPROTO"},     {"MYA", "MYALIAS"},  {"my", "MYCALL"},     {"MYCALL", "MYCALL"},
      {"K", "CONVERSE"},   {"conv", "CONVERSE"}, {"CONVERSE", "CONVERSE"}, {"C", "CONNECT"}, {"D", "DISCONNECT"},
      {"Echo", "ECHO"},    {"E", "ECHO"},        {"FLOW", "FLOW"},    {"F", "FLOW"},        {"MCON", "MCON"},
      {"MCOM", "MCOM"},    {"BK", "BKONDEL"},    {"B", "BEACON"},     {"BT", "BTEXT"},      {"HB", "HBAUD"},
      {"HBAUD", "HBAUD"},  {"VHF", "VHF"},       {"MAX", "MAXFRAME"}, {"AX25", "AX25L2V2"}, {"TXD", "TXDELAY"},
      {"AUTOLF", "AUTOLF"}, {"ALFD", "ALFDISP"}, {"M", "MONITOR"},    {"MON", "MONITOR"},   {"DISP", "DISPLAY"},
      {"DIS", "DISCONNECT"}, {"DIG", "DIGIPEAT"}, {"MH", "MHEARD"},   {"MHC", "MHCLEAR"},   {"HE", "HEADERLN"},
      {"PE", "PERSIST"},   {"SLOT", "SLOTTIME"}, {"SL", "SLOTTIME"},  {"FU", "FULLDUP"},
      // Too short to tell apart, longer than the name, or no command at all.
      {"MC", ""},          {"MA", ""},           {"CA", ""},          {"T", ""},            {"MYCALLS", ""},
      {"XYZZY", ""},
  };
  for (auto& c : cases) EXPECT_EQ(Tnc::Resolve(c.typed), c.command) << c.typed;
  // No command hides another: each full name stands for itself.
  for (auto& name : Tnc::Commands()) EXPECT_EQ(Tnc::Resolve(name), name);

  // An abbreviation sets the same thing as the full name; values are case-insensitive.
  struct Set {
    const char* line;
    const char* setting;
    const char* value;
  } sets[] = {
      {"TXD 50", "TXDELAY", "50"}, {"MAX 1", "MAXFRAME", "1"},    {"AX25 off", "AX25L2V2", "OFF"},
      {"BK off", "BKONDEL", "OFF"}, {"Echo OFF", "ECHO", "OFF"},
      {"HBAUD 300", "HBAUD", "300"}, {"VHF on", "VHF", "ON"},      {"mcon yes", "MCON", "ON"},
      {"B E 120", "BEACON", "EVERY 120"}, {"b a 3", "BEACON", "AFTER 3"}, {"MONITOR 4", "MONITOR", "4"},
      {"BT /4203.50N/07101.75W-", "BTEXT", "/4203.50N/07101.75W-"}, {"PACLEN $1F", "PACLEN", "31"},
      {"MYA ECHO/RELAY", "MYALIAS", "ECHO/RELAY"}, {"my kb1abc-0", "MYCALL", "KB1ABC"},
      {"ALFD OFF", "AUTOLF", "OFF"},  // last: from here on lines end in CR alone
  };
  for (auto& s : sets) {
    std::string printed = Cmd(s.line);
    EXPECT_EQ(tnc.Setting(s.setting), s.value) << s.line;
    EXPECT_EQ(printed, tnc.Setting("AUTOLF") == "ON" ? "\r\ncmd:" : "\rcmd:") << s.line;
  }
}

TEST_F(Tnc2Test, UnprotoQueryRepliesWithDestinationAndViaPath) {
  struct Case {
    const char* set;
    const char* reply;
  } cases[] = {
      {"UN ZOVA VIA RELAY", "UNPROTO ZOVA VIA RELAY"},
      {"un zova v relay,wide2-2", "UNPROTO ZOVA VIA RELAY,WIDE2-2"},
      {"UNPROTO SPCL VIA WIDE RELAY", "UNPROTO SPCL VIA WIDE,RELAY"},
      {"UN ALTNET", "UNPROTO ALTNET"},
  };
  for (auto& c : cases) {
    Cmd(c.set);
    for (const char* query : {"UN", "UN ", "UNPROTO"})
      EXPECT_EQ(Cmd(query), std::string("\r\n") + c.reply + "\r\ncmd:") << c.set << " / " << query;
  }
  // The station takes the path from a " VIA " found at position 13..21 of the reply.
  Cmd("UN ZOVA VIA RELAY");
  EXPECT_EQ(tnc.Query("UN").find("VIA") + 1, 14u);

  // A bad destination or path is refused and leaves the setting as it was.
  for (const char* bad : {"UN TOOLONGCALL", "UN ZOVA RELAY", "UN ZOVA VIA", "UN ZOVA VIA A,B,C,D,E,F,G,H,I",
                          "UN ZOVA VIA RELAY-16"}) {
    EXPECT_EQ(Cmd(bad), "\r\n?bad\r\ncmd:") << bad;
    EXPECT_EQ(tnc.Query("UN"), "UNPROTO ZOVA VIA RELAY") << bad;
  }
}

TEST_F(Tnc2Test, ConverseLinesBecomeFramesToTheUnprotoDestinationViaItsPath) {
  Cmd("MYCALL KB1ABC-9");
  Cmd("UN ZOVA VIA RELAY,WIDE2-2");
  Cmd("ECHO OFF");
  EXPECT_EQ(Cmd("K"), "\r\n");
  ASSERT_TRUE(tnc.converse());

  Send("!4203.50N/07101.75W-Home\r");
  ASSERT_EQ(last.transmit.size(), 1u);
  Frame f = last.transmit[0];
  EXPECT_EQ(f.source, "KB1ABC-9");
  EXPECT_EQ(f.dest, "ZOVA");
  EXPECT_EQ(f.path, (std::vector<Hop>{{"RELAY", false}, {"WIDE2-2", false}}));
  EXPECT_EQ(f.info, "!4203.50N/07101.75W-Home");
  ASSERT_EQ(last.events.size(), 1u);
  EXPECT_EQ(LogLine(last.events[0]), "conv\tKB1ABC-9>ZOVA,RELAY,WIDE2-2:!4203.50N/07101.75W-Home");
  EXPECT_EQ(last.toStation, "");  // echo off: nothing comes back

  struct Case {
    std::vector<const char*> writes;  // as the station writes them, in pieces
    std::vector<std::string> infos;   // the frames' texts
  } cases[] = {
      {{"hel", "lo\rworld\r"}, {"hello", "world"}},
      {{"|a>Status\r"}, {">Status"}},            // a port switch in front is not sent
      {{"~a", "second port\r"}, {"second port"}},  // nor one written ahead of the line
      {{"\r", "\n"}, {}},                         // an empty line sends nothing
      {{"ab\bc\x7f" "d\r"}, {"ad"}},              // backspace and delete edit the line
      {{"gone\x18kept\r"}, {"kept"}},             // control-X cancels the line so far
      {{"\x16\x03x\r"}, {"\x03x"}},               // control-V passes the next character
  };
  for (auto& c : cases) {
    std::vector<std::string> infos;
    for (auto* w : c.writes)
      for (auto& fr : tnc.Input(w, kT0).transmit) infos.push_back(fr.info);
    EXPECT_EQ(infos, c.infos) << c.writes[0];
  }

  // A line as long as PACLEN goes out at once; XMITOK off keeps the transmitter quiet.
  Send("\x03");
  Cmd("PACLEN 5");
  Cmd("K");
  Send("abcdefg\r");
  ASSERT_EQ(last.transmit.size(), 2u);
  EXPECT_EQ(last.transmit[0].info, "abcde");
  EXPECT_EQ(last.transmit[1].info, "fg");
  Send("\x03");
  Cmd("XMITOK OFF");
  Cmd("K");
  Send("quiet\r");
  EXPECT_TRUE(last.transmit.empty());
  EXPECT_EQ(last.events.size(), 1u);
}

TEST_F(Tnc2Test, ControlCEntersCommandModeAndDropsThePartialLine) {
  Cmd("ECHO OFF");
  Cmd("K");
  Send("half a li");
  EXPECT_EQ(Send("\x03"), "\r\ncmd:");
  EXPECT_FALSE(tnc.converse());
  ASSERT_EQ(last.events.size(), 1u);
  EXPECT_EQ(LogLine(last.events[0]), "ctl\t^C");
  EXPECT_TRUE(last.transmit.empty());
  // Again in command mode: another prompt each time, a partial command is dropped too.
  EXPECT_EQ(Send("MYC\x03\x03"), "\r\ncmd:\r\ncmd:");
  EXPECT_EQ(Cmd(""), "\r\ncmd:");
  Cmd("conv");
  Send("ne\r");
  ASSERT_EQ(last.transmit.size(), 1u);
  EXPECT_EQ(last.transmit[0].info, "ne");
}

TEST_F(Tnc2Test, AmtorTextIsOneTransmissionEndedByControlCE) {
  Cmd("AMTOR");
  EXPECT_TRUE(tnc.amtor());
  EXPECT_TRUE(tnc.converse());
  // Line ends are part of the text; nothing is framed as a packet.
  Send("\rZOVA DE N0DEMO/151200/3830.00'09730.00(-test\r");
  EXPECT_TRUE(last.transmit.empty());
  Send("\x03T\x03" "E");
  std::vector<std::string> log;
  for (auto& e : last.events) log.push_back(LogLine(e));
  EXPECT_EQ(log, (std::vector<std::string>{"ctl\t^C", "ctl\tT", "ctl\t^C", "ctl\tE",
                                           "amtor\t^MZOVA DE N0DEMO/151200/3830.00'09730.00(-test^M"}));
  EXPECT_TRUE(tnc.converse());
  // Another letter after Ctrl-C is a command line; PACKET goes back to packet mode.
  Send("more");
  Send("\x03MYCALL K1ZZZ\r");
  EXPECT_EQ(tnc.mycall(), "K1ZZZ");
  Cmd("PACKET");
  Cmd("K");
  Send("a packet\r");
  ASSERT_EQ(last.transmit.size(), 1u);
  EXPECT_EQ(last.transmit[0].info, "a packet");
  EXPECT_FALSE(tnc.amtor());
}

TEST_F(Tnc2Test, UnknownCommandsAndBadValuesAreRefusedLikeATnc2) {
  struct Case {
    const char* line;
    const char* reply;
  } cases[] = {
      {"FOO", "?EH"},          {"MC ON", "?EH"},     {"MAX 9", "?bad"},   {"ECHO MAYBE", "?bad"},
      {"TXD fifty", "?bad"},   {"MYCALL TOOLONG1", "?bad"}, {"MYCALL A B", "?bad"}, {"B E", "?bad"},
      {"B SOMETIMES 5", "?bad"}, {"MYA A/B/C/D/E", "?bad"}, {"MONITOR 7", "?bad"},
  };
  for (auto& c : cases) EXPECT_EQ(Cmd(c.line), std::string("\r\n") + c.reply + "\r\ncmd:") << c.line;
  EXPECT_EQ(tnc.Setting("MAXFRAME"), "4");
  EXPECT_EQ(tnc.Setting("ECHO"), "OFF");
  EXPECT_EQ(tnc.mycall(), "NOCALL");
  EXPECT_FALSE(tnc.converse());
}

TEST_F(Tnc2Test, EchoRepeatsWhatTheStationTypesUntilSwitchedOff) {
  EXPECT_EQ(Cmd("ECHO ON"), "\r\ncmd:");
  EXPECT_EQ(Send("E"), "E");
  EXPECT_EQ(Send("X\b"), "X\b \b");
  EXPECT_EQ(Send(" OFF\r"), " OFF\r\ncmd:");
  EXPECT_EQ(Send("MYCALL KB1ABC\r"), "\r\ncmd:");
}

TEST(Tnc2Monitor, HeardFramesPrintAsMonitoredLines) {
  auto frame = [](std::vector<Hop> path) { return Frame{"KB1ABC-9", "ZOVA", std::move(path), "!4203.50N/07101.75W-"}; };
  struct Case {
    Frame f;
    MonitorStyle style;
    const char* line;
  } cases[] = {
      {frame({}), {}, "KB1ABC-9>ZOVA:!4203.50N/07101.75W-\r"},
      {frame({{"RELAY", false}}), {}, "KB1ABC-9>ZOVA,RELAY:!4203.50N/07101.75W-\r"},
      {frame({{"DIGI1", true}}), {}, "KB1ABC-9>ZOVA,DIGI1*:!4203.50N/07101.75W-\r"},
      {frame({{"DIGI1", true}, {"WIDE2-1", false}}), {}, "KB1ABC-9>ZOVA,DIGI1*,WIDE2-1:!4203.50N/07101.75W-\r"},
      {frame({{"DIGI1", true}, {"DIGI2", true}, {"WIDE", false}}), {},
       "KB1ABC-9>ZOVA,DIGI1,DIGI2*,WIDE:!4203.50N/07101.75W-\r"},
      {frame({{"DIGI1", true}}), {false, false, ""}, "KB1ABC-9>ZOVA:!4203.50N/07101.75W-\r"},
      {frame({{"DIGI1", true}}), {true, true, ""}, "KB1ABC-9>ZOVA,DIGI1*:\r!4203.50N/07101.75W-\r"},
      {frame({}), {true, false, "06/15/24 12:34:56"}, "KB1ABC-9>ZOVA [06/15/24 12:34:56]:!4203.50N/07101.75W-\r"},
  };
  for (auto& c : cases) EXPECT_EQ(FormatMonitored(c.f, c.style), c.line);

  // The TNC prints them per its settings, and holds them while FLOW is on and a line is
  // being typed.
  Tnc tnc;
  Frame heard = frame({{"DIGI1", true}});
  EXPECT_EQ(tnc.Heard(heard, kT0).toStation, "KB1ABC-9>ZOVA,DIGI1*:!4203.50N/07101.75W-\r\n");
  tnc.Input("MSTAMP ON\rMRPT OFF\r", kT0);
  EXPECT_EQ(tnc.Heard(heard, kT0).toStation, "KB1ABC-9>ZOVA [06/15/24 12:34:56]:!4203.50N/07101.75W-\r\n");
  tnc.Input("MSTAMP OFF\rMRPT ON\rECHO OFF\rMYC", kT0);
  EXPECT_EQ(tnc.Heard(heard, kT0).toStation, "");
  EXPECT_EQ(tnc.Input("ALL KB2XYZ\r", kT0).toStation, "\r\nKB1ABC-9>ZOVA,DIGI1*:!4203.50N/07101.75W-\r\ncmd:");
  tnc.Input("AUTOLF OFF\r", kT0);
  EXPECT_EQ(tnc.Print("N0CALL>ZOVA:>feed").toStation, "N0CALL>ZOVA:>feed\r");
  tnc.Input("MONITOR OFF\r", kT0);
  EXPECT_EQ(tnc.Heard(heard, kT0).toStation, "");
  EXPECT_EQ(tnc.Input("MH\r", kT0).toStation, "\rKB1ABC-9*\rcmd:");
}

TEST(Tnc2Frames, EncodingKeepsEveryRepeatedBitAndRejectsMalformedText) {
  Frame f{"KB1ABC-9", "ZOVA", {{"DIGI1", true}, {"DIGI2", true}, {"WIDE2-1", false}}, "text:with:colons"};
  EXPECT_EQ(EncodeFrame(f), "KB1ABC-9>ZOVA,DIGI1*,DIGI2*,WIDE2-1:text:with:colons");
  EXPECT_EQ(DecodeFrame(EncodeFrame(f)), f);
  EXPECT_EQ(DecodeFrame("kb1abc-0>zova:"), (Frame{"KB1ABC", "ZOVA", {}, ""}));
  for (const char* bad : {"NOCOLON", "A>B,:x", "TOOLONGC>B:x", "A>B*:x", ">B:x", "A:B>C", "A>B,C D:x",
                          "A>B,1,2,3,4,5,6,7,8,9:x"})
    EXPECT_FALSE(DecodeFrame(bad).has_value()) << bad;
}

TEST(Tnc2Digipeater, RepeatsWhatRoutesThroughItsCallOrAlias) {
  const std::vector<std::string> aliases{"RELAY", "WIDE"};
  struct Case {
    std::vector<Hop> path;
    const char* mycall;
    const char* repeated;  // the repeated frame's header, "" when not repeated
  } cases[] = {
      {{{"RELAY", false}}, "DIGI1", "A>ZOVA,DIGI1*"},
      {{{"WIDE", false}}, "DIGI1", "A>ZOVA,DIGI1*"},
      {{{"DIGI1", false}}, "DIGI1", "A>ZOVA,DIGI1*"},
      {{{"DIGI1", false}}, "DIGI1-1", ""},  // another SSID is another station
      {{{"RELAY", true}, {"WIDE", false}}, "DIGI1", "A>ZOVA,RELAY,DIGI1*"},
      {{{"OTHER", false}, {"RELAY", false}}, "DIGI1", ""},  // someone else's hop first
      {{{"RELAY", true}}, "DIGI1", ""},                     // path used up
      {{}, "DIGI1", ""},
      {{{"WIDE2-2", false}}, "DIGI1", "A>ZOVA,DIGI1*,WIDE2-1"},
      {{{"WIDE2-1", false}}, "DIGI1", "A>ZOVA,DIGI1,WIDE2*"},
      {{{"DIGI9", true}, {"WIDE1-1", false}, {"WIDE2-2", false}}, "DIGI1", "A>ZOVA,DIGI9,DIGI1,WIDE1*,WIDE2-2"},
      {{{"WIDE8-1", false}}, "DIGI1", ""},
      {{{"A1", true}, {"A2", true}, {"A3", true}, {"A4", true}, {"A5", true}, {"A6", true}, {"A7", true},
        {"WIDE3-3", false}},
       "DIGI1", "A>ZOVA,A1,A2,A3,A4,A5,A6,A7*,WIDE3-2"},  // no room to insert: only counted down
  };
  for (auto& c : cases) {
    Frame heard{"A", "ZOVA", c.path, "x"};
    auto r = Digipeat(heard, c.mycall, aliases);
    EXPECT_EQ(r ? FormatHeader(*r) : "", c.repeated) << FormatHeader(heard) << " at " << c.mycall;
    if (r) {
      EXPECT_EQ(r->info, "x");
    }
  }
  // RELAY alone does not take WIDEn-N.
  EXPECT_FALSE(Digipeat({"A", "ZOVA", {{"WIDE2-2", false}}, "x"}, "DIGI1", {"RELAY"}).has_value());

  // The same packet is repeated once within 30 seconds.
  Digipeater digi("DIGI1", aliases);
  Frame heard{"A", "ZOVA", {{"RELAY", false}}, "x"};
  EXPECT_TRUE(digi.Repeat(heard, kT0).has_value());
  EXPECT_FALSE(digi.Repeat(heard, kT0 + 29).has_value());
  EXPECT_TRUE(digi.Repeat({"A", "ZOVA", {{"RELAY", false}}, "y"}, kT0 + 29).has_value());
  EXPECT_TRUE(digi.Repeat(heard, kT0 + 31).has_value());
}

TEST(Tnc2Log, LinesNameTheKindAndEscapeControlCharacters) {
  struct Case {
    Event e;
    const char* line;
  } cases[] = {
      {{Event::Kind::Control, "\x03"}, "ctl\t^C"},
      {{Event::Kind::Command, "MYCALL KB1ABC-9"}, "cmd\tMYCALL KB1ABC-9"},
      {{Event::Kind::Command, ""}, "cmd\t"},
      {{Event::Kind::Command, "a\x01\tb\x7f"}, "cmd\ta^A^Ib^?"},
      {{Event::Kind::Converse, "A>ZOVA,RELAY:\x1btext"}, "conv\tA>ZOVA,RELAY:^[text"},
      {{Event::Kind::Beacon, "A>ZOVA:b"}, "bcn\tA>ZOVA:b"},
  };
  for (auto& c : cases) EXPECT_EQ(LogLine(c.e), c.line);
}

TEST(Tnc2Beacon, BtextGoesOutEveryPeriodToTheUnprotoAddress) {
  Tnc tnc("KB1ABC");
  tnc.Input("UN ZOVA VIA RELAY\rBT /4203.50N/07101.75W-\r", kT0);
  EXPECT_FALSE(tnc.NextTimer().has_value());
  tnc.Input("B E 2\r", kT0);
  ASSERT_EQ(tnc.NextTimer(), kT0 + 20);
  EXPECT_TRUE(tnc.Tick(kT0 + 19).transmit.empty());
  auto out = tnc.Tick(kT0 + 20);
  ASSERT_EQ(out.transmit.size(), 1u);
  EXPECT_EQ(EncodeFrame(out.transmit[0]), "KB1ABC>ZOVA,RELAY:/4203.50N/07101.75W-");
  EXPECT_EQ(LogLine(out.events.at(0)), "bcn\tKB1ABC>ZOVA,RELAY:/4203.50N/07101.75W-");
  EXPECT_EQ(tnc.NextTimer(), kT0 + 40);
  // AFTER: once the channel has been quiet that long, then not again until it is busy.
  tnc.Input("B A 1\r", kT0 + 20);
  tnc.Heard({"KB2XYZ", "ZOVA", {}, "x"}, kT0 + 25);
  EXPECT_EQ(tnc.NextTimer(), kT0 + 35);
  EXPECT_EQ(tnc.Tick(kT0 + 35).transmit.size(), 1u);
  EXPECT_FALSE(tnc.NextTimer().has_value());
  tnc.Input("B E 0\r", kT0 + 40);
  EXPECT_FALSE(tnc.NextTimer().has_value());
}

}  // namespace
}  // namespace zova::link
