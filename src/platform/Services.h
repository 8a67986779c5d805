// The display, keyboard, clock and tone-generator services the game is written against.
//
// These free functions are the whole of what game code may ask of the machine. They work on
// an emulated EGA (pages, planar blocks, palette, text cells) held in plain memory, and hand
// time, input and sound to the host that is running: the SDL window players use, or the
// headless host of the tests and the simulator. Game code never sees which.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// The three displays the game switches between.
enum class Display {
  Text,   // 80 x 25 colour text
  Play,   // 640 x 350, 16 colours, pages 0 and 1, text 80 x 25 in 8 x 14 cells
  Title,  // 320 x 200, 16 colours, text 40 x 25 in 8 x 8 cells
};

enum class PutMode { Copy, Xor };

// A rectangle of pixels in planar layout: bytes 0-1 width, 2-3 height (little-endian), then
// for each row planes 0..3, ceil(width / 8) bytes each, leftmost pixel in bit 7.
using ImageBlock = std::vector<std::uint8_t>;

// A palette table as the game keeps it: entries 0-15 used (16 present and ignored), each an
// EGA colour 0-63 or -1 for "leave this index unchanged".
using PaletteTable = std::array<int, 17>;

// Error codes the services record through the error policy.
namespace ErrorCode {
constexpr int IllegalFunctionCall = 5;  // drawing outside the screen, bad argument, bad mode
constexpr int FileNotFound = 53;
constexpr int InputPastEnd = 62;
constexpr int BadFileFormat = 54;
}  // namespace ErrorCode

// Thrown out of any service when the run must stop at once: the window was closed, or the
// simulator's time ran out. The game lets it pass (or cleans up on its way); the host's run
// (Machine::Run) catches it at the top.
struct RunStopped : std::exception {
  enum class Why { WindowClosed, TimeUp } why;
  explicit RunStopped(Why w) : why(w) {}
  const char* what() const noexcept override { return "run stopped"; }
};

// The machine's part of starting a run afresh: an empty keyboard buffer, no error policy and
// the random source at seed 0. The game's ResetProgram starts with it, and so does a new
// Machine (src/hosts/).
void ResetMachineRun();

// Error policy: while installed, a failing operation stores its code in *errNum and the
// program carries on with the next step. Without it a failure is only reported on stderr.
void InstallErrorPolicy(int* errNum);
void RemoveErrorPolicy();
// Records a failure through the policy (used by the services and by the file loaders).
void RaiseError(int code);

// ---- Display ------------------------------------------------------------------------------
void SetDisplay(Display display, int drawPage = 0, int shownPage = 0);
void SetTextColumns(int columns);
void SetColour(int fg);
void SetColour(int fg, int bg);
void ClearScreen();
// Arguments left at -1 keep their current value; shown 0 hides the cursor, 1 shows it.
void MoveCursor(int row = -1, int col = -1, int shown = -1);
int CursorRow();
int CursorColumn();
void PrintText(const std::string& text);  // code page 437 bytes
void PrintLine(const std::string& text);
void PrintNumber(double value);
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void DrawBox(int x1, int y1, int x2, int y2, int colour);
void FloodFill(int x, int y, int colour, int border);
void SetPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void CaptureBlock(int x1, int y1, int x2, int y2, ImageBlock& block);
void PutBlock(int x, int y, const ImageBlock& block, PutMode mode);
void SetPalette(const PaletteTable& table);

// ---- Keyboard and clock -------------------------------------------------------------------
// One look at the keyboard buffer, never waits: "", one character, or "\0" + scan code.
std::string PollKey();
// Seconds since midnight, advancing in ticks of the PC timer (18.2065 per second).
float ReadClock();
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

// Gives the machine a rest inside a polling or waiting loop: returns at the next clock tick
// or as soon as a key arrives, whichever comes first. Nothing the game can observe changes
// in between, so a loop that calls this behaves as if it had spun.
void WaitForTickOrKey();
// A real-time pause inside an animation (the walk, the car, the lifts). The headless host
// advances its virtual clock by exactly this much.
void Pause(double seconds);

// ---- Tone generator -----------------------------------------------------------------------
// A tone of `frequency` Hz for `ticks` clock ticks; 32000 and 32767 Hz are silent rests.
void Tone(int frequency, double ticks);
// A string in the PC music language (notes, lengths, tempo, octaves, ML/MN/MS, MF/MB).
void Music(const std::string& notes);

// ---- Files and host facts -----------------------------------------------------------------
// Reads the first `maxBytes` bytes of a data file (BOTLAB.DAT, BOTLAB.DWG) where the host
// keeps them (the data directory, or the page's built-in copies), or all of it when it is
// shorter, so that a file of any size costs no more memory and time than that. Returns false
// when it cannot be opened or read; records nothing itself.
bool ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes, std::size_t maxBytes);
// The same read of the file at `path` (the data tools' own files): false for anything that
// is no regular file (a folder, a device) and for a failed read.
bool ReadFileHead(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes);
// The path the data file would be read from, for messages.
std::string DataFilePath(const std::string& name);
// Every path the data file was looked for at, in the order searched, joined by ", ".
std::string DataFileSearched(const std::string& name);
// A random seed the host forces (the simulator's --seed), or -1 to take it from the clock.
std::int64_t HostSeedOverride();
