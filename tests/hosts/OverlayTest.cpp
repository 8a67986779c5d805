// The window's overlays pinned by reference pictures: the help, the pause box, the quit
// question, the notes after F2 and F12 and the one beside the sound question, each laid over
// a grey frame as the window lays it over the game's, so that a picture shows the box's
// place, its frame, its dimmed ground and its title colour.
// BOTLAB_RERECORD=1 writes the pictures anew (tests/hosts/overlays/NAME.png) for a change
// that is meant; look at them before committing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "hosts/Demo.h"
#include "hosts/Png.h"
#include "hosts/window/HelpPage.h"
#include "hosts/window/Overlay.h"
#include "hosts/window/SoundSwitch.h"
#include "hosts/window/WindowControls.h"
#include "support/PngCompare.h"
#include "ui/MapCells.h"

namespace {

struct OverlayCase {
  const char* name;  // the picture's name under tests/hosts/overlays/
  overlay::WindowOverlay what;
};

std::ostream& operator<<(std::ostream& out, const OverlayCase& c) { return out << c.name; }

// The canvas laid over a grey frame (0x808080), blended by its alpha as the window blends it.
Frame OverGrey(const std::vector<std::uint32_t>& canvas) {
  Frame f{overlay::kWidth, overlay::kHeight, {}};
  f.rgb.reserve(canvas.size() * 3);
  for (const std::uint32_t argb : canvas) {
    const unsigned alpha = argb >> 24;
    for (const int shift : {16, 8, 0}) {
      const unsigned c = (argb >> shift) & 0xFF;
      f.rgb.push_back(static_cast<std::uint8_t>((c * alpha + 0x80 * (255 - alpha) + 127) / 255));
    }
  }
  return f;
}

class Overlays : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(Overlays, DrawAsTheirReferencePicture) {
  const OverlayCase& c = GetParam();
  std::vector<std::uint32_t> canvas;
  overlay::DrawWindowOverlay(canvas, c.what);
  const Frame frame = OverGrey(canvas);
  const std::filesystem::path stored = std::filesystem::path(BOTLAB_SOURCE_DIR) / "tests" /
                                       "hosts" / "overlays" / (std::string(c.name) + ".png");
  if (Rerecording()) {
    ASSERT_TRUE(WritePng(stored.string(), frame.width, frame.height, frame.rgb)) << stored;
    return;
  }
  const std::string diff = FirstDifferentPixel(stored.string(), frame);
  EXPECT_EQ(diff, "") << "overlays/" << c.name << ".png";
}

const std::string kShot = "botlab-20260101-120000.png";

// The help page as the window builds it, with a fixed account of the gauge (the page's text
// is HelpPageTest's; here its box).
std::vector<std::string> Help() {
  std::vector<int> floors(9, -1);
  for (int part = 1; part <= 8; ++part) {
    const int row = cells::FittingRow(std::to_string(part));
    if (row > 0) floors[static_cast<std::size_t>(part)] = cells::FloorOfRow(row);
  }
  return HelpLines(FittingFloorLines(floors), "light blue from 60, yellow 30-59, red 0-29");
}

overlay::WindowOverlay Shown(bool quit, bool help, bool paused, std::string question = "",
                             std::string note = "", bool demo = false) {
  overlay::WindowOverlay what;
  what.quit = quit;
  what.help = help;
  if (help) what.helpLines = Help();
  what.paused = paused;
  what.question = std::move(question);
  what.note = std::move(note);
  what.demo = demo;
  return what;
}
overlay::WindowOverlay Focus(overlay::WindowOverlay what) {
  what.pauseEndsWithFocus = true;
  return what;
}
overlay::WindowOverlay Small(overlay::WindowOverlay what) {
  what.small = true;
  return what;
}
overlay::WindowOverlay On(Display display, overlay::WindowOverlay what) {
  what.display = display;
  return what;
}

// Where the notes and the demo's banner go in each display: inside the display's note area,
// and in the play display never over the elevator's sign and its floor indicator, the gauge
// or the message line, whatever the note and however long.
TEST(NotePlaces, StayInTheirAreaAndOffWhatTheGameShows) {
  struct Cell {
    int row, firstCol, lastCol;  // text cells a note must never cover
  };
  const std::vector<Cell> playCells = {
      {cells::kElevatorSign.row, cells::kElevatorSign.col - 1,
       cells::kElevatorSign.col + static_cast<int>(cells::kElevatorSignText.size())},
      {cells::kFloorIndicator.row, cells::kFloorIndicator.col - 1,
       cells::kFloorIndicator.col + cells::kFloorIndicatorWidth},
      {25, 1, 80},  // the message line
  };
  const std::string longNote(300, 'x');
  const std::vector<std::string> notes = {
      "",
      SoundSwitch().Toggle(),
      SoundSwitch(true).Toggle(),
      "The game's sound is off for this run (you answered N)",
      ScreenshotNote(kShot, "/home/player/Pictures", "/home/player", ""),
      ScreenshotNote(kShot, "/a/very/long/folder/of/pictures/that/goes/on", "/home/p", ""),
      ScreenshotNote(kShot, "/x", "", "the picture folder cannot be written"),
      longNote,
      "one\ntwo\nthree lines",
  };
  for (const Display display : {Display::Play, Display::Title, Display::Text}) {
    const overlay::NoteArea area = overlay::NoteAreaFor(display);
    for (const std::string& note : notes) {
      for (const bool demo : {false, true}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(display)) + " " + note.substr(0, 40) +
                     (demo ? " in the demo" : ""));
        overlay::WindowOverlay what = Shown(false, false, false, "", note, demo);
        what.display = display;
        std::vector<std::uint32_t> canvas;
        overlay::DrawWindowOverlay(canvas, what);
        int drawn = 0;
        for (int y = 0; y < overlay::kHeight; ++y) {
          for (int x = 0; x < overlay::kWidth; ++x) {
            if ((canvas[y * overlay::kWidth + x] >> 24) == 0) continue;
            ++drawn;
            ASSERT_GE(y, overlay::NoteTop(area)) << x << "," << y;
            ASSERT_LT(y, overlay::NoteBottom(area)) << x << "," << y;
            ASSERT_GE(x, (area.firstColumn - 1) * 8) << x << "," << y;
            ASSERT_LT(x, area.lastColumn * 8) << x << "," << y;
            if (display != Display::Play) continue;
            for (const Cell& cell : playCells) {
              const bool inside =
                  y / 14 + 1 == cell.row && x / 8 + 1 >= cell.firstCol && x / 8 + 1 <= cell.lastCol;
              ASSERT_FALSE(inside) << x << "," << y << " covers row " << cell.row;
            }
            ASSERT_LT(x, 78 * 8) << "over the gauge";
          }
        }
        EXPECT_EQ(drawn > 0, demo || !note.empty());
        // The box is whole: its lowest row is its frame, however low the area lies.
        int lowest = -1, frame = 0;
        for (int y = 0; y < overlay::kHeight; ++y) {
          for (int x = 0; x < overlay::kWidth; ++x) {
            if ((canvas[y * overlay::kWidth + x] >> 24) != 0) lowest = y;
          }
        }
        for (int x = 0; lowest >= 0 && x < overlay::kWidth; ++x) {
          if (canvas[lowest * overlay::kWidth + x] == 0xFFFFFFFFu) ++frame;
        }
        if (drawn > 0) {
          EXPECT_GT(frame, 16) << "row " << lowest;
        }
      }
    }
  }
}

// A note becomes lines of its area's width: cut at blanks, a word too long cut at its front,
// its own line ends kept, never more lines than the area has.
TEST(NotePlaces, NotesBreakIntoTheirAreasLines) {
  const overlay::NoteArea play = overlay::NoteAreaFor(Display::Play);
  ASSERT_EQ(overlay::NoteChars(play), 31);
  struct Case {
    std::string note;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"Sound on", {"Sound on"}},
      {"The game's sound is off for this run (you answered N)",
       {"The game's sound is off for", "this run (you answered N)"}},
      {"Saved in ~/Pictures\nbotlab-20260101-120000.png",
       {"Saved in ~/Pictures", "botlab-20260101-120000.png"}},
      {std::string(40, 'a') + "b", {"..." + std::string(27, 'a') + "b"}},
      {"a\nb\nc", {"a", "b..."}},
      {"one two three four five six seven eight nine ten eleven twelve",
       {"one two three four five six", "seven eight nine ten eleven..."}},
      {"  spaced   out  ", {"spaced out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(overlay::NoteLines(c.note, play), c.lines);
  }
}

// The screenshot's note names the folder (home as "~", a long one cut at its front to fit the
// narrowest note) and the file, each on a line of its own.
TEST(NotePlaces, TheScreenshotNoteNamesFolderAndFile) {
  EXPECT_EQ(ScreenshotNote(kShot, "/home/p/Pictures", "/home/p", ""),
            "Saved in ~/Pictures\n" + kShot);
  EXPECT_EQ(ScreenshotNote(kShot, "/home/p", "/home/p", ""), "Saved in ~\n" + kShot);
  EXPECT_EQ(ScreenshotNote(kShot, "/home/pat/x", "/home/p", ""), "Saved in /home/pat/x\n" + kShot);
  EXPECT_EQ(ScreenshotNote(kShot, "/srv/shots/of/the/game/botlab", "/", ""),
            "Saved in .../of/the/game/botlab\n" + kShot);
  EXPECT_EQ(ScreenshotNote(kShot, "/x", "/home/p", "No space left on device"),
            "No screenshot: No space left on device");
  const overlay::NoteArea play = overlay::NoteAreaFor(Display::Play);
  for (const std::string& folder :
       {std::string("/srv/ünïcödé/folder/of/pictures/here"), std::string(200, 'd')}) {
    const std::vector<std::string> lines =
        overlay::NoteLines(ScreenshotNote(kShot, folder, "", ""), play);
    ASSERT_EQ(lines.size(), 2u) << folder;
    EXPECT_EQ(lines[0].rfind("Saved in ...", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], kShot);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Window, Overlays,
    ::testing::Values(
        OverlayCase{"help", Shown(false, true, false)},
        OverlayCase{"help_while_paused", Shown(false, true, true)},  // the help alone
        OverlayCase{"paused", Shown(false, false, true)},
        OverlayCase{"quit", Shown(true, true, true)},  // the question before everything
        OverlayCase{"sound_off", Shown(false, false, false, "", SoundSwitch().Toggle())},
        OverlayCase{"screenshot_saved",
                    Shown(false, false, false, "",
                          ScreenshotNote(kShot, "/home/p/Pictures", "/home/p", ""))},
        OverlayCase{"screenshot_not_saved",
                    Shown(false, false, false, "",
                          ScreenshotNote(kShot, "/home/p", "/home/p",
                                         "the picture folder cannot be written"))},
        OverlayCase{"paused_with_note", Shown(false, false, true, "", SoundSwitch(true).Toggle())},
        OverlayCase{"demo", Shown(false, false, false, "", "", true)},
        OverlayCase{"demo_with_note", Shown(false, false, false, "", SoundSwitch().Toggle(), true)},
        OverlayCase{"paused_in_the_demo", Shown(false, false, true, "", "", true)},
        OverlayCase{"paused_by_the_focus", Focus(Shown(false, false, true))},
        OverlayCase{"help_small", Small(Shown(false, true, false))},
        OverlayCase{"paused_small", Small(Shown(false, false, true))},
        OverlayCase{"demo_on_the_title",
                    On(Display::Title, Shown(false, false, false, "", "", true))},
        OverlayCase{"note_on_the_title",
                    On(Display::Title, Shown(false, false, false, "", SoundSwitch().Toggle()))},
        OverlayCase{"note_in_the_text_display",
                    On(Display::Text, Shown(false, false, false, "", SoundSwitch().Toggle()))},
        OverlayCase{"beside_the_question",
                    Shown(false, false, false, SoundSwitch(true).QuestionNote())}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

}  // namespace
