// KISS and AX.25 framing as a table of frames: the bytes a frame is sent as (addresses with
// SSIDs, command and repeated bits, the end bit, FEND and FESC escaped), and what a byte
// stream decodes to (monitored lines, frames of other kinds, bad frames of every sort).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/ax25.h"
#include "link/kiss.h"

namespace zova::link {
namespace {

// Checks KISS and AX.25 framing in both directions against literal bytes. Going out, a Frame
// passes through EncodeUi and KissFrame, is compared as hex text, and is then decoded again to an
// equal Frame. Coming in, Decode pushes hand-built streams through a KissDecoder byte by byte and
// lists the outcomes, so the expected lists fix their order as well as their number. The decoder
// keeps its state from one byte to the next, so each stream gets its own decoder, and the last
// test uses that state to cut a frame in the middle.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  // The bytes must be unsigned here: where char is signed, 0xC0 would be negative and b >> 4 would
  // index before the digits.
  for (unsigned char b : bytes) {
    if (!s.empty()) s += ' ';
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// Turns "C0 00" into the two bytes C0 and 00; the zero survives because the string carries its
// length. Blanks are skipped, a single digit left at the end is ignored, and text that isn't hex
// makes stoi throw.
std::string Bytes(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    i += 2;
  }
  return out;
}

// One address field: the callsign shifted, then the SSID byte as given.
std::string Addr(std::string_view call, unsigned char ssidByte) {
  std::string a;
  // Short calls are padded with blanks to six characters and longer ones are cut. The shift turns
  // 'A' (41) into 82 and a blank (20) into 40, leaving the low bit clear, since a set low bit
  // marks the end of the address field.
  for (size_t i = 0; i < 6; ++i) a += static_cast<char>((i < call.size() ? call[i] : ' ') << 1);
  return a + static_cast<char>(ssidByte);
}

// What a stream decodes to, one entry a frame: the monitored line, "other", or "bad" for
// each bad frame the decoder or the AX.25 reader counted.
std::vector<std::string> Decode(std::string_view stream) {
  std::vector<std::string> got;
  KissDecoder d;
  // How many of the decoder's bad frames are already in the list.
  long bad = 0;
  for (unsigned char b : stream) {
    bool complete = d.Push(b);
    // The decoder's count is a running total. Catching up after each byte, and before the test for
    // a complete frame, puts "bad" at its place in the order even when the byte completes nothing.
    for (; bad < d.bad(); ++bad) got.push_back("bad");
    if (!complete) continue;
    // Only data frames carry an AX.25 frame, so other commands are listed by number and port and
    // never reach DecodeUi.
    if (d.command() != KissCommand::Data) {
      got.push_back("cmd " + std::to_string(static_cast<int>(d.command())) + " port " + std::to_string(d.port()));
      continue;
    }
    Frame f;
    switch (DecodeUi(d.payload(), f)) {
      case Ax25Kind::Ui: got.push_back(FormatMonitored(f)); break;
      case Ax25Kind::Other: got.push_back("other"); break;
      case Ax25Kind::Bad: got.push_back("bad"); break;
    }
  }
  return got;
}

TEST(KissFraming, FramesAreSentWithTheirAddressBitsAndEscapes) {
  struct Case {
    const char* what;
    Frame frame;
    // An SSID byte is 60 plus twice the SSID, plus 80 for the command or repeated bit and 1 for
    // the end bit. Destination ZOVA-15 gives 60 + 1E + 80 = FE, source KB1ABC-9 gives 60 + 12 =
    // 72, and the final WIDE2-1 gives 60 + 2 + 1 = 63.
    const char* hex;  // the KISS frame on the wire
  } cases[] = {
      {"no path: destination with the command bit, source with the end bit",
       {"N0CALL", "APRS", {}, "hi"},
       "C0 00 82 A0 A4 A6 40 40 E0 9C 60 86 82 98 98 61 03 F0 68 69 C0"},
      {"SSIDs on every address, a repeated digipeater and one not yet",
       {"KB1ABC-9", "ZOVA-15", {{"DIGI1", true}, {"WIDE2-1", false}}, ""},
       "C0 00 B4 9E AC 82 40 40 FE 96 84 62 82 84 86 72 88 92 8E 92 62 40 E0 AE 92 88 8A 64 40 63 03 F0 C0"},
      {"FEND and FESC in the information field are escaped",
       {"A1", "B2", {}, "\xC0x\xDB"},
       "C0 00 84 64 40 40 40 40 E0 82 62 40 40 40 40 61 03 F0 DB DC 78 DB DD C0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string wire = KissFrame(0, KissCommand::Data, EncodeUi(c.frame));
    EXPECT_EQ(Hex(wire), c.hex);
    // And back: the same frame.
    KissDecoder d;
    Frame back;
    bool complete = false;
    // Push stands on the left of || so that it still runs for each byte once complete is true.
    for (unsigned char b : wire) complete = d.Push(b) || complete;
    ASSERT_TRUE(complete);
    ASSERT_EQ(DecodeUi(d.payload(), back), Ax25Kind::Ui);
    EXPECT_EQ(back, c.frame);
  }
  EXPECT_EQ(Hex(KissParameter(0, KissCommand::TxDelay, 33)), "C0 01 21 C0");
  // The port is the high nibble of the command byte and the command the low one, so port 3 with
  // command 2 gives 32.
  EXPECT_EQ(Hex(KissParameter(3, KissCommand::Persistence, 63)), "C0 32 3F C0");
  // A parameter value equal to FEND is escaped just as frame data is.
  EXPECT_EQ(Hex(KissParameter(0, KissCommand::SlotTime, 0xC0)), "C0 03 DB DC C0");
}

TEST(KissFraming, StreamsDecodeToMonitoredLinesAndCountTheBadFrames) {
  const std::string src = Addr("N0CALL", 0x60);
  const std::string dst = Addr("APRS", 0xE0);
  const std::string ui = "\x03\xF0";
  // The explicit length 2 keeps the zero command byte; built from the bare literal, the string
  // would end before it.
  auto frame = [](const std::string& body) { return std::string("\xC0\x00", 2) + body + "\xC0"; };
  // Works on a copy and sets the low bit of the SSID byte, 60 becoming 61, so src and dst can be
  // reused without the end bit.
  auto end = [](std::string a) {
    a.back() = static_cast<char>(a.back() | 1);
    return a;
  };
  std::string nineDigis, eightDigis;
  // The end bit belongs on the last address only, so D8 carries it in the list of eight but not in
  // the list of nine.
  for (int i = 1; i <= 9; ++i) {
    std::string d = Addr("D" + std::to_string(i), 0x60);
    nineDigis += i == 9 ? end(d) : d;
    if (i <= 8) eightDigis += i == 8 ? end(d) : d;
  }
  // good.substr(1) in the cases below drops the opening FEND, so the closing FEND of the frame
  // before it has to serve for both.
  const std::string good = frame(dst + end(src) + ui + "ok");

  struct Case {
    const char* what;
    std::string stream;
    // Monitored lines end in the CR that FormatMonitored adds. Where the text holds a NUL the
    // length is given: 12 for "N0CALL>APRS:", 4 for the text and 1 for the CR make 17.
    std::vector<std::string> got;
  } cases[] = {
      {"a plain frame", good, {"N0CALL>APRS:ok\r"}},
      {"SSID 0 dropped, SSIDs 1..15 shown",
       frame(Addr("APRS", 0xE0) + Addr("N0CALL", 0x7E) + end(Addr("WIDE2", 0x62)) + ui + "x"),
       {"N0CALL-15>APRS,WIDE2-1:x\r"}},
      {"the star after the last digipeater that has repeated",
       frame(dst + src + Addr("DIGI1", 0xE0) + Addr("DIGI2", 0xE0) + end(Addr("WIDE2", 0x62)) + ui + "x"),
       {"N0CALL>APRS,DIGI1,DIGI2*,WIDE2-1:x\r"}},
      {"eight digipeaters are the most", frame(dst + src + eightDigis + ui + "x"),
       {"N0CALL>APRS,D1,D2,D3,D4,D5,D6,D7,D8:x\r"}},
      {"NUL and control characters in the information field pass",
       frame(dst + end(src) + ui + std::string("a\0b\x07", 4)), {std::string("N0CALL>APRS:a\0b\x07\r", 17)}},
      {"frames back to back on one FEND, and FENDs in a row",
       "\xC0\xC0" + good + good.substr(1) + "\xC0\xC0", {"N0CALL>APRS:ok\r", "N0CALL>APRS:ok\r"}},
      {"a frame of 3 bytes", frame("\x82\xA0\xA4"), {"bad"}},
      {"an address field without its end bit", frame(dst + src + ui + "x"), {"bad"}},
      {"more than 8 digipeaters", frame(dst + src + nineDigis + ui + "x"), {"bad"}},
      {"a character no callsign has", frame(dst + end(Addr("N0:ALL", 0x60)) + ui + "x"), {"bad"}},
      {"a UI frame without its PID", frame(dst + end(src) + "\x03"), {"bad"}},
      {"an information field longer than 256 bytes", frame(dst + end(src) + ui + std::string(257, 'x')), {"bad"}},
      {"10,000 bytes without FEND, then a good frame", "\xC0" + std::string(10000, 'x') + good, {"bad", "N0CALL>APRS:ok\r"}},
      {"an escape cut by the end of the frame", frame(dst + end(src) + ui + "x\xDB") + good.substr(1),
       {"bad", "N0CALL>APRS:ok\r"}},
      {"an escape of nothing", frame(dst + end(src) + ui + "\xDBx"), {"bad"}},
      {"noise before the first FEND", std::string("\0garbage", 8) + good, {"bad", "N0CALL>APRS:ok\r"}},
      {"a command byte alone", std::string("\xC0\x00\xC0", 3), {"bad"}},
      {"an I frame is another kind", frame(dst + end(src) + "\x10\xF0text"), {"other"}},
      {"another PID is another kind", frame(dst + end(src) + "\x03\xCFnetrom"), {"other"}},
      {"the UI frame with its poll bit is read", frame(dst + end(src) + "\x13\xF0p"), {"N0CALL>APRS:p\r"}},
      {"parameters and ports keep their nibbles", "\xC0\x31\x21\xC0", {"cmd 1 port 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.stream), c.got);
  }
}

TEST(KissFraming, AFrameCutByAGapIsDroppedNotJoinedToTheNext) {
  KissDecoder d;
  // The first frame of the sending test, stopped after the "h" of "hi": all its addresses are
  // there, but not the last byte or the closing FEND.
  const std::string part = Bytes("C0 00 82 A0 A4 A6 40 40 E0 9C 60 86 82 98 98 61 03 F0 68");
  for (unsigned char b : part) EXPECT_FALSE(d.Push(b));
  EXPECT_TRUE(d.InFrame());
  // Drops the partial frame, counts it as bad once and leaves the decoder outside any frame.
  // Without this call the bytes 69 C0 below would complete the packet "hi".
  d.Resync();
  EXPECT_EQ(d.bad(), 1);
  EXPECT_FALSE(d.InFrame());
  // The next bytes are a frame's tail: on their own they make no packet.
  for (unsigned char b : Bytes("69 C0")) EXPECT_FALSE(d.Push(b));
  // The stray 69 counts as a second bad frame, like noise before a first FEND.
  EXPECT_EQ(d.bad(), 2);
}

}  // namespace
}  // namespace zova::link
