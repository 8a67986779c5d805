// BOTLAB.DAT: the item syntax of its rows and palette numbers, and what the loader refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "assets/DataFormat.h"
#include "hosts/Machine.h"
#include "support/Headless.h"

namespace {

// The braces pick the iterator-pair constructor, since string iterators do not convert to bytes,
// so each character becomes one byte.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Row(char fill) { return std::string(80, fill); }

// 25 rows and two palettes in the plainest layout, with the given rows put in front.
std::string DataText(const std::vector<std::string>& firstRows, const std::string& tail = "") {
  // Every line ends in CR LF, so an 80-character row takes 82 bytes; the tests that cut the text
  // at a byte count rely on this.
  std::string text;
  for (const auto& row : firstRows) text += row + "\r\n";
  for (std::size_t i = firstRows.size(); i < 25; ++i) text += Row('x') + "\r\n";
  // Each palette is one line holding 0 to 15, so every entry equals its own index: i = 15 ends the
  // first line and i = 16 starts the second again at 0.
  for (int i = 0; i < 32; ++i) text += std::to_string(i % 16) + (i % 16 == 15 ? "\r\n" : ",");
  return text + tail;
}

TEST(ItemReader, ReadsTextItems) {
  struct Case {
    const char* input;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"\"  a, b  \"\r\nnext", {"  a, b  ", "next"}},  // quoted: blanks and commas kept
      {"   lead, tail\r\n", {"lead", "tail"}},         // unquoted: cut at the comma, blanks skipped
      {"a,b\nc", {"a", "b", "c"}},                     // LF alone ends an item too
      {"\"q\" junk,after", {"q", "after"}},            // text after the closing quote
      {"  \"x\"\r\n\r\ny", {"x", "", "y"}},            // an empty line is an empty item
      {"end", {"end"}},                                // no line end at the end
  };
  for (const auto& c : cases) {
    const auto bytes = Bytes(c.input);
    datafile::ItemReader reader(bytes);
    std::vector<std::string> items;
    std::string item;
    while (reader.ReadText(item)) items.push_back(item);
    EXPECT_EQ(items, c.items) << c.input;
  }
}

TEST(ItemReader, ReadsNumbersSpreadOverLines) {
  // Commas, blanks and line ends all separate numbers here. Unlike ReadText, which returns an
  // empty line as an empty item, ReadNumber passes over it, and a comma followed by a line end
  // yields no extra item.
  const auto bytes = Bytes("  1,\r\n-1\r\n\r\n 63 7,+8\n9 , 10");
  datafile::ItemReader reader(bytes);
  std::vector<int> values;
  int value = 0;
  std::string problem;
  while (reader.ReadNumber(value, problem)) values.push_back(value);
  EXPECT_EQ(values, (std::vector<int>{1, -1, 63, 7, 8, 9, 10}));
  // The failing call that ends the loop sets the problem, so this shows that the loop stopped at
  // the end of the text and not at a number it refused.
  EXPECT_EQ(problem, "the file ends");
}

TEST(ItemReader, RefusesWhatIsNoNumber) {
  // "12a" and "1.5" start with digits: the whole item has to be a number, so a reader that stopped
  // at the first other character would wrongly return 12 and 1.
  for (const char* input : {"12a", "-", "x", "1.5"}) {
    const auto bytes = Bytes(input);
    datafile::ItemReader reader(bytes);
    int value = 0;
    std::string problem;
    EXPECT_FALSE(reader.ReadNumber(value, problem)) << input;
    EXPECT_NE(problem.find("is not a whole number"), std::string::npos) << input;
  }
}

TEST(ParseDataFile, FillsRowsAndBothPalettes) {
  // Two blanks, a comma and 77 letters make 80 characters. Without the quotes the blanks would be
  // skipped and the comma would cut the row.
  const std::string quoted = "\"  ," + std::string(77, 'q') + "\"";
  datafile::DataFileContent content;
  ASSERT_EQ(datafile::ParseDataFile(Bytes(DataText({quoted, Row('b')})), content), "");
  EXPECT_EQ(content.rows[0], "  ," + std::string(77, 'q'));
  EXPECT_EQ(content.rows[1], Row('b'));
  EXPECT_EQ(content.rows[24], Row('x'));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(content.gamePalette[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(content.flashPalette[static_cast<std::size_t>(i)], i);
  }
}

TEST(ParseDataFile, IgnoresEverythingAfterTheLastItem) {
  datafile::DataFileContent content;
  // The tail has a surplus number, a text and an unclosed quote, each of which would matter if
  // parsing went on after the second palette.
  EXPECT_EQ(datafile::ParseDataFile(Bytes(DataText({}, "99,not a number,\"\r\n")), content), "");
}

TEST(ParseDataFile, AnUnquotedRowWithACommaShiftsTheItems) {
  // The comma cuts the row, its rest becomes the next row and the last row a palette number.
  const std::string row = std::string(40, 'a') + "," + std::string(39, 'b');
  datafile::DataFileContent content;
  // The false lets the 40- and 39-character pieces pass as rows, so that parsing reaches the
  // palettes. The 25 lines now give 26 items: the two pieces and 23 of the filler rows fill the
  // map, and the 24th filler row is left as palette entry 0.
  EXPECT_EQ(datafile::ParseDataFile(Bytes(DataText({row})), content, false),
            "play palette entry 0: \"" + Row('x') + "\" is not a whole number");
  EXPECT_EQ(content.rows[0], std::string(40, 'a'));
  EXPECT_EQ(content.rows[1], std::string(39, 'b'));
}

TEST(ParseDataFile, NamesWhatIsWrong) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // The last 8 characters are a comma, 14, a comma, 15 and the line end. The text then stops after
  // a complete 13, which makes entry 14 the first one missing.
  std::string shortPalette = DataText({});
  shortPalette.resize(shortPalette.size() - 8);  // the last entries cut off
  // The last case finds the first palette by the line end before its 0,1,2 and turns that 0 into
  // 64, one above the highest colour allowed.
  const Case cases[] = {
      {"", "the file ends after 0 of the 25 map rows"},
      {Row('a') + "\r\n" + Row('b') + "\r\n", "the file ends after 2 of the 25 map rows"},
      {DataText({Row('a'), std::string(79, 'c')}),
       "map row 2 has 79 characters, the play-field needs 80"},
      {shortPalette, "flash palette entry 14: the file ends"},
      {DataText({}).replace(DataText({}).find("\r\n0,1,2") + 2, 1, "64"),
       "play palette entry 0: 64 is not an EGA colour 0-63 or -1"},
  };
  for (const auto& c : cases) {
    datafile::DataFileContent content;
    EXPECT_EQ(datafile::ParseDataFile(Bytes(c.text), content), c.problem);
  }
}

TEST(ParseDataFile, AnItemCutByTheReadLimitIsNamedSo) {
  struct Case {
    std::string bytes;
    bool fileGoesOn;
    std::string problem;
  };
  // The 57 items in the messages are 25 rows and 32 palette numbers. Whether a text that stops
  // early is blamed on the read limit or on the file itself depends on fileGoesOn.
  const std::string sound = DataText({});
  const std::string cutInRow = sound.substr(0, 4 * 82 + 40);  // inside row 5
  // Dropping 5 characters removes the last comma, 15 and the line end, so the final entry is
  // missing altogether.
  const std::string cutInPalette = sound.substr(0, sound.size() - 5);
  // Rows 1 and 2 take 82 and 81 bytes, so a cut at 300 falls in row 4, well after the short row.
  const std::string badRow = DataText({Row('a'), std::string(79, 'c')});
  const std::string runPast = "its 57 items run past the first ";
  const Case cases[] = {
      {cutInRow, true,
       runPast + std::to_string(cutInRow.size()) + " bytes, all of the file the game reads"},
      {cutInRow, false, "map row 5 has 40 characters, the play-field needs 80"},
      {cutInPalette, true,
       runPast + std::to_string(cutInPalette.size()) + " bytes, all of the file the game reads"},
      {sound.substr(0, 25 * 82), true, runPast + "2050 bytes, all of the file the game reads"},
      // A fault before the cut is the file's own.
      {badRow.substr(0, 300), true, "map row 2 has 79 characters, the play-field needs 80"},
      {sound, true, ""},
  };
  for (const auto& c : cases) {
    datafile::DataFileContent content;
    EXPECT_EQ(datafile::ParseDataFile(Bytes(c.bytes), content, true, c.fileGoesOn), c.problem)
        << c.bytes.size() << " bytes";
  }
}

TEST(ItemReader, ALongBadNumberIsShownCutShort) {
  // Only the first 80 of the 300 characters are quoted in the message, followed by three dots,
  // which keeps a damaged file from producing an endless line.
  const auto bytes = Bytes(std::string(300, 'z') + ",1");
  datafile::ItemReader reader(bytes);
  int value = 0;
  std::string problem;
  EXPECT_FALSE(reader.ReadNumber(value, problem));
  EXPECT_EQ(problem, "\"" + std::string(80, 'z') + "...\" is not a whole number");
}

class LoadDataFileTest : public HeadlessTest {
 protected:
  void SetUp() override { Restart({.dataDir = ScratchDir()}); }
  void Write(const std::string& text) {
    std::ofstream(ScratchDir() + "/BOTLAB.DAT", std::ios::binary) << text;
  }
};

// The rows of the built data file, quoted as items, so that a test file holds a map the game
// can play.
std::vector<std::string> BuiltRowItems() {
  std::ifstream in(std::string(BOTLAB_BUILD_DIR) + "/BOTLAB.DAT", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  datafile::DataFileContent content;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used in
  // a function that returns one.
  EXPECT_EQ(datafile::ParseDataFile(Bytes(text), content), "");
  std::vector<std::string> items;
  for (const std::string& row : content.rows) items.push_back("\"" + row + "\"");
  return items;
}

TEST_F(LoadDataFileTest, FillsTheGameState) {
  std::vector<std::string> rows = BuiltRowItems();
  rows[0] = Row('r');  // the frame's top row is only drawn
  Write(DataText(rows));
  ASSERT_EQ(LoadDataFile(), "");
  EXPECT_EQ(G.MapStart(1), Row('r'));
  // The state counts map rows from 1, so row 25 comes from items[24]; substr(1, 80) strips the
  // quotes that BuiltRowItems() put round it.
  EXPECT_EQ(G.MapStart(25), rows[24].substr(1, 80));
  EXPECT_EQ(G.MapStart(0), "");
  EXPECT_EQ(G.GamePalette[15], 15);
  EXPECT_EQ(G.FlashPalette[3], 3);
  EXPECT_EQ(G.GamePalette[16], 0);
}

TEST_F(LoadDataFileTest, RefusesAMissingOrBrokenFileByName) {
  // This has to come before the first Write(), while the scratch folder still has no data file.
  EXPECT_NE(LoadDataFile().find("BOTLAB.DAT cannot be read"), std::string::npos)
      << "a missing file was accepted";
  Write(Row('a') + "\r\n");
  EXPECT_EQ(LoadDataFile(), "BOTLAB.DAT: the file ends after 1 of the 25 map rows");
  // Rows of the right length that leave no room for the boxes: refused before any round.
  Write(DataText({}));
  EXPECT_EQ(LoadDataFile(), "BOTLAB.DAT: the play-field has 0 free floor cells; the boxes need 8");
}

// A host that searched several folders (the window: here, beside the program, installed).
class SearchedHost : public HeadlessHost {
 public:
  explicit SearchedHost(std::vector<std::string> folders)
      : HeadlessHost(HeadlessConfig{}), folders_(std::move(folders)) {}
  // back() needs at least one folder in the list.
  std::string DataDirectory() const override { return folders_.back(); }
  std::vector<std::string> DataFolders() const override { return folders_; }

 private:
  std::vector<std::string> folders_;
};

TEST(DataFileSearchTest, TheErrorNamesEveryFolderSearchedInOrder) {
  SearchedHost host({"/nowhere/one", "/nowhere/two/", "/nowhere/three"});
  Machine machine(host);
  EXPECT_EQ(LoadDataFile(),
            "BOTLAB.DAT cannot be read (looked for \"/nowhere/one/BOTLAB.DAT\", "
            "\"/nowhere/two/BOTLAB.DAT\", \"/nowhere/three/BOTLAB.DAT\")");
}

// A folder of a hostile name (the window's --data, an odd installation) reaches the message
// quoted: no terminal escape, no byte that is no UTF-8, a short line for a huge name.
TEST(DataFileSearchTest, TheFoldersAreQuoted) {
  SearchedHost host({"/x/\x1b[2J\xfe", "/y/" + std::string(120 * 1024, 'y')});
  Machine machine(host);
  const std::string problem = LoadDataFile();
  EXPECT_EQ(problem,
            "BOTLAB.DAT cannot be read (looked for \"/x/\\x1B[2J\\xFE/BOTLAB.DAT\", \"/y/" +
                std::string(77, 'y') + "...\" (122894 bytes))");
}

}  // namespace
