// The graphics screen: 640 pixels wide, 350 or 200 lines, 16 colours (or 2), two pages.
// Pixels hold colour indexes 0..15 through a palette of the 64 EGA colours. Text is printed
// at (row, column) over the graphics with a bitmap console font, in code page 437, and the
// canvas keeps a text layer beside the pixels: the character printed in each cell, cleared
// with the screen. Drawing operations follow the BASIC graphics statements the program was
// written for (PSET, LINE with a style, CIRCLE with angles and aspect, PAINT, DRAW, GET/PUT).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zova::platform {

class Font;

enum class ScreenMode {
  Ega350,   // 640 x 350, 16 colours ("VGA" and "EGA" display types)
  Ega200,   // 640 x 200, 16 colours ("CGA" display type)
  Mono200,  // 640 x 200, 2 colours (the monochrome fallback)
};

struct Rgb {
  uint8_t r, g, b;
};

// A captured rectangle of colour indexes (GET), for pasting with XOR (PUT).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row-major, width * height
};

class Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kColumns = 80;
  static constexpr int kMaxRows = 43;

  explicit Canvas(ScreenMode mode = ScreenMode::Ega350);
  ~Canvas();

  // Selects a screen mode: clears both pages and the text layer, resets the palette,
  // the pen and the pages (active = visible = 0).
  void SetMode(ScreenMode mode);
  ScreenMode Mode() const { return mode_; }
  int Height() const;  // 350 or 200
  int Colours() const { return mode_ == ScreenMode::Mono200 ? 2 : 16; }

  // Text layout: 25 or 43 rows of 80 columns. The cell height is the screen height divided
  // by the rows, rounded down (14 or 8 on 350 lines, 8 on 200). Changing it clears the text.
  void SetTextRows(int rows);
  int TextRows() const { return rows_; }
  int CellHeight() const;
  // Fonts: the 8x14 and 8x8 console fonts. Without a font text still goes into the text
  // layer; the cells are only filled with their background colour.
  void SetFonts(std::shared_ptr<const Font> font14, std::shared_ptr<const Font> font8);

  // Pages: drawing goes to the active page, the display shows the visible one.
  void SetPages(int active, int visible);
  int ActivePage() const { return active_; }
  int VisiblePage() const { return visible_; }

  // Clears the active page's pixels (colour 0) and its text layer.
  void Cls();
  // Palette: attribute index 0..15 shows EGA colour 0..63 (bits rgbRGB, as the EGA has them).
  void SetPalette(int index, int egaColour);
  void ResetPalette();
  Rgb PaletteRgb(int index) const;

  // Pixels. Coordinates outside the screen are clipped; colours are taken modulo the
  // number of colours. Point() gives -1 outside the screen.
  void PSet(int x, int y, int colour);
  int Point(int x, int y) const;
  // A line; style is the 16-bit dash pattern (0xFFFF solid), its high bit drawn first.
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  // CIRCLE (x, y), r, colour, start, end, aspect. Angles in radians 0..2pi; a negative angle
  // also draws a radius to that end; with no angles the whole ellipse. aspect < 1 squeezes
  // the vertical radius (r * aspect), aspect > 1 the horizontal one (r / aspect). The
  // default aspect keeps circles round on a 4:3 monitor.
  static constexpr double kNoAngle = -1e9;
  void Circle(double x, double y, double r, int colour, double start = kNoAngle,
              double end = kNoAngle, double aspect = 0 /* 0: the screen's default */);
  double DefaultAspect() const;
  // PAINT: fills from (x, y) outward until the border colour (or the screen edge).
  void Paint(int x, int y, int fillColour, int borderColour);
  // DRAW: the figure-string language. U D L R E F G H n move by n (default 1), "M x,y"
  // absolute, "M +x,-y" relative; prefix B moves without drawing, N draws and returns;
  // "C n" colour, "A n" angle 0..3 (90-degree steps), "TA n" any angle in degrees,
  // "S n" scale (n/4 pixels per unit), "P fill,border" paints at the pen. Numbers may be
  // negative. Unknown characters are skipped.
  void Draw(std::string_view figure);
  // The pen: the last point referenced (set by PSet, Line, Circle's centre and Draw).
  void SetPen(int x, int y) { penX_ = x; penY_ = y; }
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }
  // The colour Draw uses until a "C" command changes it (the foreground colour).
  void SetDrawColour(int colour) { drawColour_ = colour; }

  // GET (x1, y1)-(x2, y2) and PUT (x, y), image, XOR.
  Image Get(int x1, int y1, int x2, int y2) const;
  void PutXor(int x, int y, const Image& image);

  // Text at 1-based row and column in code page 437, foreground and background colours.
  // Text past column 80 is dropped; rows outside 1..TextRows() are ignored.
  void Print(int row, int col, std::string_view text, int fg = 15, int bg = 0);
  // The text layer of the active page (tests and scripts read it).
  char TextAt(int row, int col) const;
  std::string TextRow(int row) const;        // exactly 80 characters
  std::string TextDump(int page = -1) const;  // TextRows() lines of 80, each ended by '\n'

  // For the display backends: the visible page's pixels (width * Height() colour indexes),
  // and a counter that changes whenever anything on the visible page may have changed.
  const uint8_t* Pixels(int page) const;
  uint64_t Generation() const { return generation_; }
  // The visible page, text included, as a PNG file (written under a temporary name and
  // renamed). Returns false when it cannot be written.
  bool WritePng(const std::string& path) const;

 private:
  struct Page {
    std::vector<uint8_t> pixels;
    std::vector<char> text;  // kMaxRows * kColumns
    // What the last print left in each cell (character, colours and a valid bit, see
    // CellKey), or 0 once anything else may have drawn over the cell's pixels. A print of
    // the same character in the same colours leaves such a cell alone.
    std::vector<uint32_t> cells;  // kMaxRows * kColumns
    std::array<bool, kMaxRows> rowHasCells{};  // a row holds a valid cell
    bool hasCells = false;                      // any row does
    // Printed cells whose glyphs are not drawn yet (0: none): text is drawn when its pixels
    // are next needed, so that a row cleared and printed again before then, as the bottom
    // line is for every packet, is drawn once, and only where it changed.
    std::vector<uint32_t> pending;  // kMaxRows * kColumns
    uint64_t pendingRows = 0;       // bit r: row r has pending cells
  };
  uint8_t& At(int page, int x, int y);
  void Touch(int page) { if (page == visible_) ++generation_; }
  // Forgets the printed cells over the pixel rectangle (inclusive, any order, clipped):
  // something other than a print is drawing there.
  void Overdraw(long long x1, long long y1, long long x2, long long y2);
  void ForgetCells();  // every cell of both pages
  void MapTextRows();   // fills textRowOf_ for the screen height and the rows
  // Draws the pending glyphs of a page: before anything reads or draws its pixels, so that
  // what is seen is always what drawing everything at once would have made.
  void Flush(int page) const {
    if (pages_[size_t(page)].pendingRows) const_cast<Canvas*>(this)->DrawPending(page);
  }
  void DrawPending(int page);
  void DiscardPending(Page& page);

  ScreenMode mode_;
  int rows_ = 25;
  int active_ = 0, visible_ = 0;
  std::array<Page, 2> pages_;
  std::array<uint8_t, 16> palette_{};
  std::shared_ptr<const Font> font14_, font8_;
  int penX_ = 0, penY_ = 0;
  int drawColour_ = 15;
  double drawAngle_ = 0;  // degrees, from TA or A
  int drawScale_ = 4;     // S: quarter-pixels per unit
  uint64_t generation_ = 0;
  // The text row (0-based) each pixel row lies in, kMaxRows below the last one.
  std::array<uint8_t, 350> textRowOf_{};
  // PAINT's work space, kept between fills: which pixels a fill has reached (all clear
  // between fills), the seeds still to visit and the spans filled.
  struct Span {
    int y, left, right;
  };
  std::vector<uint8_t> paintSeen_;
  std::vector<std::pair<int, int>> paintSeeds_;
  std::vector<Span> paintSpans_;
};

// The RGB of an EGA colour 0..63 (bits rgbRGB: low-intensity r g b in bits 5 4 3, high in 2 1 0).
Rgb EgaRgb(int egaColour);
// The EGA colour that attribute i shows by default (0,1,2,3,4,5,20,7,56,...,63).
int DefaultEgaColour(int index);

}  // namespace zova::platform
