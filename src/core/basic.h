// Text and number helpers with the exact behaviour of the BASIC the station was written in.
// Packet texts, screen texts and files are built with these so that every number comes out
// the way other stations and the operator's files expect: single precision, VAL reading a
// leading number, STR$ with its sign position, PRINT with its trailing blank.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zova::basic {

// MID$(s, start, len): 1-based; out-of-range parts give less or nothing, never an error.
std::string Mid(std::string_view s, long start, long len = -1);
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// The same slices as views into s, for comparing and scanning without a copy (s must
// outlive them).
std::string_view MidView(std::string_view s, long start, long len = -1);
std::string_view LeftView(std::string_view s, long n);
std::string_view RightView(std::string_view s, long n);
// INSTR([start,] s, t): 1-based position of t in s from start, 0 when absent. An empty t
// is found at start (when start <= len(s)), as in BASIC.
long Instr(std::string_view s, std::string_view t, long start = 1);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Space(long n);
std::string StringOf(long n, char c);
int Asc(std::string_view s);  // 0 for an empty text (where BASIC would fail)
std::string Chr(int code);

// VAL: skips leading blanks (and blanks between digits, as BASIC does), reads an optional
// sign, digits, a decimal point, an exponent (E or D), and "&H"/"&O" prefixes; stops at the
// first character that does not fit; 0 when nothing numeric leads.
double Val(std::string_view s);

// STR$ of a single-precision number: a leading blank for non-negative values ("-" for
// negative), then the shortest text with at most 7 significant digits; no leading zero
// before the point (" .5", "-.25"); exponent form ("1E+07", "1.234568E-08") when the
// number needs it, as BASIC prints singles.
std::string Str(float x);
// The number as PRINT shows it: Str(x) followed by one blank.
std::string PrintNum(float x);
// STR$ without the sign position for non-negative numbers (LTRIM$(STR$(x))).
std::string NumText(float x);
// PRINT USING with a numeric picture made of #, ",", "." (and leading "+"/"-" or "$$"
// as supported): "###,###", "##.#", "####". A number too wide for the picture is printed
// with a leading "%" as BASIC does.
std::string PrintUsing(std::string_view picture, double x);

// INT (floor), FIX (towards zero), CINT (round half to even, as BASIC's CINT).
double Int(double x);
double Fix(double x);
long Cint(double x);
// Numbers kept as BASIC singles: round through float.
inline float Sng(double x) { return static_cast<float>(x); }

// RND and RANDOMIZE: a deterministic generator in [0, 1) that can be reseeded.
class Random {
 public:
  explicit Random(uint32_t seed = 0x50000) : state_(seed) {}
  void Randomize(double seed);
  float Rnd();

 private:
  uint32_t state_;
};

}  // namespace zova::basic
