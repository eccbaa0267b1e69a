// The map view as the operator drives it: the tilted perspective view's altitude scale, the
// zoom keys, the map cursor (its XOR image, its steps and its position readout in the
// top-left corner, with the national grid row), the stored views, the fit-to-all-stations
// view, and the pointer: a serial mouse on the second port and the window's own mouse, both
// turned into the same cursor moves and keys.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::maps {

// The redraw request after a change of centre or range: the map is drawn again (the map page
// then shows), the altitude scale is added in the tilted view, and the cursor is drawn on the
// centre. Before any map was ever loaded there is nothing to draw, and nothing happens.
void ViewRedraw(Station& st);

// The altitude scale at the right edge that every redraw of the tilted view adds.
void DrawAltitudeScale(Station& st);

// The extended code that zooms in by 8 (the keyboard gives it as Ctrl-PgDn).
inline constexpr int kZoomEighthScan = 86;

// A zoom key, by extended scan code: PgUp (73) x2, PgDn (81) x0.5, Ctrl-PgUp (132) x8,
// code 86 x0.125, Home (71) x1: the range is multiplied, the view re-centred on the cursor and
// redrawn. Returns false for any other key. (On a list page PgUp and PgDn scroll the list
// instead: the caller asks lists/pages.h PageKey first.)
bool ZoomKey(Station& st, int scan);

// Moves the map cursor by screen steps (right and down positive); both axes turn pixels
// into degrees with Scale x YFac. Ends with PlotCur.
void CursorStep(Station& st, float right, float down);
// Esc: the cursor back on the map centre.
void CursorToCentre(Station& st);
// Erases and redraws the cursor and refreshes its readout (deferred while keys come fast);
// returns the cursor position as DDMM.mmN/DDDMM.mmW.
std::string PlotCur(Station& st);
// The readout that a fast key deferred: drawn once the keys pause (the dispatcher's idle
// step). Returns true when it drew.
bool CursorIdle(Station& st);

// MAP commands "Save": asks for a memory 3, 5, 7 or 9 and stores the view there.
void ViewSave(Station& st);
// Digits 1, 3, 5, 7, 9: the view of memory n, when it is not empty. Returns true when the
// view changed (and was redrawn).
bool ViewRecall(Station& st, int n);
// End: the start view, unconditionally.
void ViewHome(Station& st);
// F9: centre and range so that every positioned station is on the map, then redraw.
void FitAll(Station& st);

// What the serial pointer reported: a key for a button, or motion counts.
struct MouseReport {
  std::string key;
  int dx = 0, dy = 0;
};
// Decodes the packets waiting on the second port (three bytes each, eighth bit set).
MouseReport MouseRead(Station& st);
// The pointer step of the main loop: the serial mouse when one is configured and a packet
// waits, then the window's mouse events. Motion moves the map cursor; a button's key is
// queued for the dispatcher (PendKey). Returns true when it did something.
bool PointerStep(Station& st);

// Row 4 of the cursor readout: " NGR " + the national grid reference in a colour-11 box, or 15
// blanks and the position readout's colour-12 box again when the point lies outside Great
// Britain's grid.
void NgrReadout(Station& st, float lonWest, float lat);

}  // namespace zova::maps
