// The release's version is written once, in VERSION. The files that must name it in words
// of their own (the Debian changelog, the AppStream releases, the release notes, the manual
// pages) name the same version as their newest entry, with one release date, and the
// programs say it.
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

#include "support/Files.h"
#include "support/Headless.h"

namespace {

std::string Source(const std::string& name) {
  return ReadFile(std::string(BOTLAB_SOURCE_DIR) + "/" + name);
}

// The first line of `text` the pattern matches, with its groups ({} when none does).
std::smatch FirstMatch(const std::string& text, const std::string& pattern, std::string& line) {
  const std::regex re(pattern);
  std::istringstream lines(text);
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, match, re)) return match;
  }
  return {};
}

std::string Version() {
  const std::string text = Source("VERSION");
  return text.substr(0, text.find('\n'));
}

// The newest entry of each file: its version and, where it has one, its date as YYYY-MM-DD.
struct Mention {
  const char* file;
  const char* pattern;  // group 1 the version, group 2 the date when there is one
};

const Mention kMentions[] = {
    {"debian/changelog", R"re(^botlab \(([^)]+)\) )re"},
    {"NEWS.md", R"re(^## ([^ ]+) \((\d{4}-\d\d-\d\d)\)$)re"},
    {"packaging/org.botlab.botlab.metainfo.xml",
     R"re(<release version="([^"]+)" date="(\d{4}-\d\d-\d\d)")re"},
    {"packaging/botlab.6", R"re(^\.TH BOTLAB 6 "[^"]*" "BotLab ([^"]+)")re"},
    {"packaging/botlab-sim.6", R"re(^\.TH BOTLAB-SIM 6 "[^"]*" "BotLab ([^"]+)")re"},
};

// The date of the changelog's newest entry (its trailer line), as YYYY-MM-DD.
std::string ChangelogDate() {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string line;
  const std::smatch m = FirstMatch(
      Source("debian/changelog"),
      R"re(^ -- .+ <.+>  \w{3}, (\d\d) (\w{3}) (\d{4}) \d\d:\d\d:\d\d [+-]\d{4}$)re", line);
  if (m.empty()) return "";
  for (int i = 0; i < 12; ++i) {
    if (m[2] == kMonths[i]) {
      char date[16];
      std::snprintf(date, sizeof date, "%s-%02d-%s", m[3].str().c_str(), i + 1, m[1].str().c_str());
      return date;
    }
  }
  return "";
}

}  // namespace

TEST(ReleaseTest, VersionIsReadFromOnePlace) {
  const std::string version = Version();
  ASSERT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+(\.\d+)?)"))) << version;
  EXPECT_EQ(version, BOTLAB_VERSION) << "the build did not take VERSION";
}

TEST(ReleaseTest, NewestEntriesNameTheVersionAndOneDate) {
  const std::string version = Version();
  const std::string date = ChangelogDate();
  EXPECT_FALSE(date.empty()) << "debian/changelog: no trailer line";
  for (const Mention& mention : kMentions) {
    std::string line;
    const std::smatch m = FirstMatch(Source(mention.file), mention.pattern, line);
    ASSERT_FALSE(m.empty()) << mention.file << ": no entry";
    EXPECT_EQ(m[1].str(), version) << mention.file << ": " << line;
    if (m.size() > 2 && m[2].matched) {
      EXPECT_EQ(m[2].str(), date) << mention.file << ": " << line;
    }
  }
}

using ReleaseProgramTest = HeadlessTest;

TEST_F(ReleaseProgramTest, ProgramsSayTheVersion) {
  const std::string out = ScratchDir() + "/version.txt";
  for (const std::string program : {"botlab", "botlab-sim"}) {
    // The window answers --version without a display.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                                Quote(std::string(BOTLAB_BUILD_DIR) + "/" + program) +
                                " --version >" + Quote(out);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program;
    EXPECT_EQ(ReadFile(out), program + " " + Version() + "\n");
  }
}
