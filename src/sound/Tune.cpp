// The title tune (stored as data), the fanfare and PlayJingle.
#include <algorithm>
#include <string>

#include "platform/Services.h"
#include "sound/Sound.h"
#include "sound/TuneReader.h"

namespace {

constexpr int kMostEntries = 30;
constexpr const char* kFanfare = "MFMLT220o3L4EL2AMNL4EL8EL1AP4";
constexpr const char* kTuneHeader = "MB ML T220";

// Hands out the entries of a comma-separated list one by one, trimmed of blanks.
class DataReader {
 public:
  explicit DataReader(std::string_view data) : data_(data) {}
  bool Next(std::string& entry) {
    if (done_) return false;
    const std::size_t comma = data_.find(',', pos_);
    std::string_view item =
        data_.substr(pos_, comma == std::string_view::npos ? data_.npos : comma - pos_);
    if (comma == std::string_view::npos) {
      done_ = true;
    } else {
      pos_ = comma + 1;
    }
    const std::size_t first = item.find_first_not_of(' ');
    const std::size_t last = item.find_last_not_of(' ');
    entry = first == std::string_view::npos ? std::string()
                                            : std::string(item.substr(first, last - first + 1));
    return true;
  }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

// One list: entries into table(1), table(2) ..., stopping after "END"; returns the index at
// which the reading stopped (that of "END", or one past the last entry read).
int ReadList(DataReader& reader, TuneTable& table) {
  int i = 1;
  std::string entry;
  for (; i <= kMostEntries; ++i) {
    if (!reader.Next(entry)) break;
    table(i) = entry;
    if (entry == "END") break;
  }
  return i;
}

}  // namespace

const std::string_view kTitleTuneData =
    "G,A,G,F,E.,E..,N0,AB,A,G,E,N0,AB,A,G,FC..,N0<A,C,D,E.,C,D,E,D,C..,END,"
    "BFG,A,,,  ,   , ,ACE, , , , ,ACE, , ,    ,    , , , ,CEG,, , ,CEG,END";

int ReadTune(std::string_view data, TuneTable& Melody, TuneTable& Chords) {
  DataReader reader(data);
  ReadList(reader, Melody);
  return ReadList(reader, Chords) - 1;
}

int ReadTitleTune(TuneTable& Melody, TuneTable& Chords) {
  return ReadTune(kTitleTuneData, Melody, Chords);
}

void PlayJingle(float SoundLevel, int Which, int Count, TuneTable& Melody, TuneTable& Chords) {
  if (!(SoundLevel > 0)) return;
  if (Which == 1) {
    if (Melody(0).empty()) Melody(0) = kTuneHeader;
    Music(Melody(0));
    // The tables hold 32 steps; a longer count plays what there is.
    const int steps = std::min(Count, TuneTable::last);
    for (int i = 1; i <= steps; ++i) {
      if (Chords(i).empty()) Chords(i) = "N0";
      if (Melody(i).empty()) Melody(i) = "N0";
    }
    for (int i = 1; i <= steps; ++i) Music("o1 L25 " + Chords(i) + "o2 L7 " + Melody(i));
  } else if (Which == 4) {
    Music(kFanfare);
  }
}
