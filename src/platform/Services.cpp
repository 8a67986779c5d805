// The services of Services.h on top of the installed host, card and tone queue.
//
// Drawing goes to the emulated card; an operation the card refuses (outside the screen, bad
// argument) is recorded through the error policy and nothing else happens. Time comes from
// the host, quantised to the ticks of the PC timer; waits are handed to the host so that it
// can sleep (the window) or jump its virtual clock (headless).
#include "platform/Services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "platform/Quoted.h"
#include "platform/Random.h"
#include "platform/ToneQueue.h"

std::string PopKeystroke();  // Host.cpp

namespace {

int* gErrNum = nullptr;

// The PC timer's count wraps to 0 at midnight after this many ticks.
constexpr std::int64_t kTicksPerDay = 0x1800B0;

void Check(bool ok) {
  if (!ok) RaiseError(ErrorCode::IllegalFunctionCall);
}

}  // namespace

void InstallErrorPolicy(int* errNum) { gErrNum = errNum; }

void RemoveErrorPolicy() { gErrNum = nullptr; }

void RaiseError(int code) {
  if (gErrNum != nullptr) {
    *gErrNum = code;
  } else {
    std::fprintf(stderr, "botlab: error %d\n", code);
  }
}

// ---- Display ------------------------------------------------------------------------------

void SetDisplay(Display display, int drawPage, int shownPage) {
  if (display == Display::Play && !CurrentHost().HasPlayDisplay()) {
    RaiseError(ErrorCode::IllegalFunctionCall);
    return;
  }
  Check(CurrentEga().SetDisplay(display, drawPage, shownPage));
}

void SetTextColumns(int columns) { Check(CurrentEga().SetTextColumns(columns)); }
void SetColour(int fg) { CurrentEga().SetColour(fg); }
void SetColour(int fg, int bg) { CurrentEga().SetColour(fg, bg); }
void ClearScreen() { CurrentEga().ClearScreen(); }
void MoveCursor(int row, int col, int shown) { Check(CurrentEga().MoveCursor(row, col, shown)); }
int CursorRow() { return CurrentEga().CursorRow(); }
int CursorColumn() { return CurrentEga().CursorColumn(); }
void PrintText(const std::string& text) { CurrentEga().PrintText(text); }
void PrintLine(const std::string& text) { CurrentEga().PrintLine(text); }
void PrintNumber(double value) { CurrentEga().PrintNumber(value); }

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  Check(CurrentEga().DrawLine(x1, y1, x2, y2, colour));
}

void DrawBox(int x1, int y1, int x2, int y2, int colour) {
  Check(CurrentEga().DrawBox(x1, y1, x2, y2, colour));
}

void FloodFill(int x, int y, int colour, int border) {
  Check(CurrentEga().FloodFill(x, y, colour, border));
}

void SetPixel(int x, int y, int colour) { Check(CurrentEga().SetPixel(x, y, colour)); }

// Reading a point off the screen is not an error: it answers -1, as the card's BIOS does.
int GetPixel(int x, int y) { return CurrentEga().GetPixel(x, y); }

void CaptureBlock(int x1, int y1, int x2, int y2, ImageBlock& block) {
  Check(CurrentEga().CaptureBlock(x1, y1, x2, y2, block));
}

void PutBlock(int x, int y, const ImageBlock& block, PutMode mode) {
  Check(CurrentEga().PutBlock(x, y, block, mode));
}

void SetPalette(const PaletteTable& table) { CurrentEga().SetPalette(table); }

// ---- Keyboard and clock -------------------------------------------------------------------

std::string PollKey() {
  CurrentHost().BeforePoll(KeyboardBufferEmpty());
  return PopKeystroke();
}

float ReadClock() {
  const std::int64_t ticks = CurrentHost().ClockTick() % kTicksPerDay;
  return static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond);
}

void WaitForTickOrKey() {
  Host& host = CurrentHost();
  host.WaitUntil(ClockTickStart(ClockTickAt(host.Now()) + 1), true);
}

void Pause(double seconds) {
  if (!(seconds > 0)) return;
  Host& host = CurrentHost();
  host.WaitUntil(host.Now() + seconds, false);
}

// ---- Tone generator -----------------------------------------------------------------------

void Tone(int frequency, double ticks) { CurrentToneQueue().Tone(frequency, ticks); }
void Music(const std::string& notes) { CurrentToneQueue().Music(notes); }

// ---- Files and host facts -----------------------------------------------------------------

namespace {

// Data file `name` in `folder`.
std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

std::string DataFilePath(const std::string& name) {
  return InFolder(CurrentHost().DataDirectory(), name);
}

std::string DataFileSearched(const std::string& name) {
  std::string paths;
  for (const std::string& folder : CurrentHost().DataFolders()) {
    if (!paths.empty()) paths += ", ";
    paths += Quoted(InFolder(folder, name));
  }
  return paths;
}

bool ReadFileHead(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;  // a folder opens, too
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // In blocks, so that a short file never costs the whole limit.
  constexpr std::size_t kBlock = 64 * 1024;
  while (bytes.size() < maxBytes && in) {
    const std::size_t start = bytes.size();
    bytes.resize(start + std::min(kBlock, maxBytes - start));
    in.read(reinterpret_cast<char*>(bytes.data() + start),
            static_cast<std::streamsize>(bytes.size() - start));
    bytes.resize(start + static_cast<std::size_t>(in.gcount()));
  }
  return !in.bad();
}

bool Host::ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                        std::size_t maxBytes) const {
  return ReadFileHead(InFolder(DataDirectory(), name), bytes, maxBytes);
}

bool ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  return CurrentHost().ReadDataFile(name, bytes, maxBytes);
}

std::int64_t HostSeedOverride() { return CurrentHost().SeedOverride(); }

void ResetMachineRun() {
  ClearKeyboardBuffer();
  RemoveErrorPolicy();
  SeedRandom(0);
}
