// What the window shows over the game's frame (pause, help, short notes), drawn as
// 0xAARRGGBB words on a canvas of its own. The game's screen is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace overlay {

// The canvas is laid over the whole frame, whatever the game's display: 80 x 25 cells of
// 8 x 14 pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kColumns = 80;

// Every pixel transparent.
void Clear(std::vector<std::uint32_t>& canvas);
// A framed box on a dimmed ground holding `lines` (UTF-8; longer lines are cut at the
// front), centred across; its first line at text row `row` (1-25), or centred down when 0.
// The first line is the title; `centred` centres every line in the box. `scale` 2 draws it
// all twice as large (lines then hold half as many characters).
void DrawBox(std::vector<std::uint32_t>& canvas, const std::vector<std::string>& lines, int row,
             bool centred = false, int scale = 1);

// Where the window's notes and the demo's banner go: a few text rows of the canvas, between
// two columns, over which the game's display shows nothing that matters. In the play display
// that is the corner of the stock room left of the elevator's sign (never the sign, the
// floor indicator below it, the gauge or the message line); on the title the top right,
// beside the falling robot; in the text display the last two rows.
struct NoteArea {
  int row = 2;  // the first text row (1-25)
  int rows = 2;
  int firstColumn = 4, lastColumn = 36;  // text columns (1-80) the box stays within
};
NoteArea NoteAreaFor(Display display);
// The characters a line of a note in `area` holds.
int NoteChars(const NoteArea& area);
// The canvas rows [top, bottom) a note box in `area` may cover: its rows and a few pixels
// above and below them.
int NoteTop(const NoteArea& area);
int NoteBottom(const NoteArea& area);
// The lines a note becomes in `area`: each of its lines ("\n" ends one) cut at blanks to the
// area's width (a word longer than that cut at its front), at most the area's rows (the rest
// dropped, the last line shown ending in "...").
std::vector<std::string> NoteLines(const std::string& note, const NoteArea& area);

// What the window lays over the frame.
struct WindowOverlay {
  bool quit = false;  // the quit question (before the help and the pause box)
  bool help = false;  // the help page, `helpLines` (before the pause box)
  std::vector<std::string> helpLines;
  // A window too small to read the boxes at the canvas's size: the help, the pause box and
  // the quit question are drawn twice as large (the help then its short form).
  bool small = false;
  bool paused = false;              // the pause box
  bool pauseEndsWithFocus = false;  // the pause box says a click ends it
  bool demo = false;                // the demo's banner, when none of the three above shows
  std::string question;             // a note beside the game's sound question ("" for none)
  std::string note;                 // a short note (sound off, screenshot saved; "" for none)
  Display display = Display::Play;  // the game's display, which tells the notes' place
};
// Draws `what` on a cleared canvas: the note beside the question at text row 19, the quit
// question, the help or the pause box centred, and in the display's note area the demo's
// banner (when no box shows) and the note below it; a note that needs the whole area takes
// the banner's place while it shows.
void DrawWindowOverlay(std::vector<std::uint32_t>& canvas, const WindowOverlay& what);

}  // namespace overlay
