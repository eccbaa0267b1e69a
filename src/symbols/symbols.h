// Symbol pictures: DrawSymbol draws the small picture of one symbol code (column 44 of a
// P-List record) at a screen point, from graphics primitives and short figure strings:
// vehicles, buildings, weather marks, numbered boxes and circles, area objects.
#pragma once
#include <string>
#include <string_view>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::symbols {

// The stored figures: digits 0..9 (0..9), the upright cross (10), letters A..J (11..20) and
// the diagonal cross (21). Figure(i) is "" outside 0..21.
inline constexpr int kFigureCount = 22;
std::string_view Figure(int index);

// The turn an aircraft's figure gets for its course: "TA" + the degrees, INT(-course), or
// "TA0" when that is above 0 or below -360.
std::string RotationPrefix(float course);

// Draws the symbol `code` at the screen point (x, y) in `colour` (0..15).
// course and speed: degrees and knots; the aircraft ("'" and "^") are turned by the course.
// For an area object ("l") course and speed carry the far corner as a screen row and
// column, colour is the packed number 10 x colour + shape, and width is the half width of
// its corridor in pixels (0 for none). Other codes ignore width.
// Also reads the view range (the range-sized pictures "c", "q", "?"), the text-row height
// (the milepost "m") and the tinted-background flag (the second colour of the pictures).
void DrawSymbol(Station& st, char code, float course, float speed, float x, float y, int colour,
                float width = 0);

}  // namespace zova::symbols
