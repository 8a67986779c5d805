// Loading the two data files, cutting the sprites, the start-up robot show and the display
// set-up after the title.
#include "assets/Assets.h"

#include <string>
#include <vector>

#include "assets/DataFormat.h"
#include "assets/MapRules.h"
#include "platform/Services.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"

namespace {

const char* const kDataFile = "BOTLAB.DAT";
const char* const kPictureFile = "BOTLAB.DWG";

// The first `maxBytes` bytes of the file, all the game reads of it, into `bytes`; what is
// wrong when it cannot be read.
std::string ReadOrRefuse(const char* name, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  if (ReadDataFile(name, bytes, maxBytes)) return "";
  return std::string(name) + " cannot be read (looked for " + DataFileSearched(name) + ")";
}

}  // namespace

std::string LoadDataFile() {
  // One byte more than the limit tells whether the file goes on past it.
  std::vector<std::uint8_t> bytes;
  const std::string unread = ReadOrRefuse(kDataFile, bytes, datafile::kDataFileReadBytes + 1);
  if (!unread.empty()) return unread;
  const bool goesOn = bytes.size() > datafile::kDataFileReadBytes;
  if (goesOn) bytes.resize(datafile::kDataFileReadBytes);
  datafile::DataFileContent content;
  const std::string problem = datafile::ParseDataFile(bytes, content, true, goesOn);
  if (!problem.empty()) return std::string(kDataFile) + ": " + problem;
  // A map the game cannot play is refused here rather than found out in the round.
  const std::string unplayable = maprules::PlayableProblem(content.rows);
  if (!unplayable.empty()) return std::string(kDataFile) + ": " + unplayable;
  for (int row = 1; row <= cells::kMapRows; ++row) {
    G.MapStart(row) = content.rows[static_cast<std::size_t>(row - 1)];
  }
  for (int entry = 0; entry < datafile::kPaletteEntries; ++entry) {
    G.GamePalette[static_cast<std::size_t>(entry)] =
        content.gamePalette[static_cast<std::size_t>(entry)];
    G.FlashPalette[static_cast<std::size_t>(entry)] =
        content.flashPalette[static_cast<std::size_t>(entry)];
  }
  // Entry 16 of each table is never read from the file.
  G.GamePalette[16] = 0;
  G.FlashPalette[16] = 0;
  return "";
}

std::string LoadPictureAndSprites() {
  // On the hidden page: the picture and the four sprites cut straight from it.
  std::vector<std::uint8_t> bytes;
  const std::string unread = ReadOrRefuse(kPictureFile, bytes, datafile::kPictureFileReadBytes);
  if (!unread.empty()) return unread;
  const std::string problem = datafile::ParsePictureFile(bytes, G.PictureBuffer);
  if (!problem.empty()) return std::string(kPictureFile) + ": " + problem;
  PutBlock(0, 0, G.PictureBuffer, PutMode::Copy);
  CaptureBlock(1, 1, 51, 100, G.RobotPicture);
  CaptureBlock(53, 2, 69, 22, G.PlayerSprite);
  CaptureBlock(53, 25, 69, 39, G.RoverSprite);
  CaptureBlock(53, 43, 69, 55, G.BoxSprite);
  ClearScreen();

  // The show: four robots at half-second ticks, the parts cut from the first one, then the
  // robot put together from its parts at the lower right.
  SetDisplay(Display::Play, 0, 0);
  SetPalette(G.GamePalette);
  DrawBox(0, 0, 639, 349, kWhite);
  const Decimal half = ToDecimal(0.5);

  PutBlock(10, 10, G.RobotPicture, PutMode::Xor);
  PaceTick(half);
  CaptureBlock(10, 10, 45, 31, G.HeadSprite);

  PutBlock(250, 100, G.RobotPicture, PutMode::Xor);
  PaceTick(half);
  CaptureBlock(23, 32, 47, 62, G.BodySprite);

  PutBlock(10, 240, G.RobotPicture, PutMode::Xor);
  PaceTick(half);
  CaptureBlock(10, 32, 22, 70, G.ArmLeftSprite);
  CaptureBlock(48, 32, 60, 70, G.ArmRightSprite);
  CaptureBlock(22, 63, 33, 88, G.LegLeftSprite);
  CaptureBlock(38, 63, 48, 88, G.LegRightSprite);

  PutBlock(530, 10, G.RobotPicture, PutMode::Xor);
  PaceTick(half);
  CaptureBlock(22, 89, 33, 107, G.FootLeftSprite);
  CaptureBlock(38, 89, 48, 107, G.FootRightSprite);

  PutBlock(530, 240, G.HeadSprite, PutMode::Xor);
  PutBlock(542, 262, G.BodySprite, PutMode::Xor);
  PutBlock(529, 262, G.ArmLeftSprite, PutMode::Xor);
  PutBlock(567, 262, G.ArmRightSprite, PutMode::Xor);
  PutBlock(541, 293, G.LegLeftSprite, PutMode::Copy);
  PutBlock(557, 293, G.LegRightSprite, PutMode::Copy);
  PutBlock(541, 319, G.FootLeftSprite, PutMode::Copy);
  PutBlock(557, 319, G.FootRightSprite, PutMode::Copy);
  PaceTick(ToDecimal(1.0));
  return "";
}

void SetUpDisplay() {
  SetDisplay(Display::Play, 0, 0);
  SetTextColumns(80);
  SetPalette(G.GamePalette);
}
