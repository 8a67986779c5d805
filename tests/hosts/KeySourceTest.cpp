// The headless host's key source: answers given at empty polls play exactly as the same
// answers joined into one key script would, waits alone included, and the source is not
// asked again while its last wait runs.
#include <string>
#include <utility>
#include <vector>

#include "platform/Host.h"
#include "platform/Services.h"
#include "support/Headless.h"
#include "support/KeyLoop.h"

namespace {

class KeySourceTest : public HeadlessTest {};

TEST_F(KeySourceTest, AnswersReplayAsOneScript) {
  // Keys, waits before keys, a wait alone (one poll let go by) and a longer one alone.
  const std::vector<std::string> answers = {
      "a", "+0.001", "b", "+0.5 c", "+0.001", "Right", "+0.75", "d", "e", "+0.3 f", "+2", "g",
  };
  std::size_t next = 0;
  std::string joined;
  host().SetKeySource([&]() -> std::string {
    if (next >= answers.size()) return "";
    joined += answers[next] + "\n";
    return answers[next++];
  });
  const auto fromSource = ReadKeysLikeThePlayLoop(host(), 400, host().Now() - host().Elapsed());
  ASSERT_EQ(next, answers.size());
  const double sourceEnd = host().Elapsed();

  TearDown();
  SetUp();
  host().SetKeyScript(joined);
  const auto fromScript = ReadKeysLikeThePlayLoop(host(), 400, host().Now() - host().Elapsed());

  ASSERT_EQ(fromSource.size(), 8u);
  EXPECT_EQ(fromSource, fromScript);  // the same keys at the same virtual seconds
  EXPECT_EQ(sourceEnd, host().Elapsed());
  // The waits held their keys back.
  EXPECT_GE(fromSource[2].second - fromSource[1].second, 0.5);
  EXPECT_GE(fromSource[4].second - fromSource[3].second, 0.75);
}

TEST_F(KeySourceTest, IsNotAskedWhileItsWaitRuns) {
  std::vector<double> asked;
  host().SetKeySource([&]() -> std::string {
    asked.push_back(host().Elapsed());
    return asked.size() == 1 ? "+1.5" : asked.size() == 2 ? "k" : "";
  });
  ReadKeysLikeThePlayLoop(host(), 100, host().Now() - host().Elapsed());
  ASSERT_GE(asked.size(), 2u);
  EXPECT_GE(asked[1] - asked[0], 1.5);
  // Resting for a key wakes at the wait's end rather than at the next tick after it.
  EXPECT_LT(asked[1] - asked[0], 1.5 + 0.002);
}

TEST_F(KeySourceTest, ScriptComesFirstAndBadAnswersAreRefused) {
  host().SetKeyScript("x");
  int calls = 0;
  host().SetKeySource([&]() -> std::string { return ++calls == 1 ? "y" : "Nonsense"; });
  EXPECT_EQ(PollKey(), "");  // types the script's x
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(PollKey(), "x");
  EXPECT_EQ(PollKey(), "");  // the script is used up: the source answers y
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PollKey(), "y");
  EXPECT_THROW(PollKey(), std::invalid_argument);
}

}  // namespace
