// The PC keyboard buffer under the services: 15 keystrokes, oldest first, a full buffer drops
// what is typed next, and extended keys travel as NUL + scan code.
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Services.h"
#include "support/Headless.h"

namespace {

class KeyboardBufferTest : public HeadlessTest {};

std::string Key(int i) { return std::string(1, static_cast<char>('a' + i)); }

std::vector<std::string> Drain() {
  std::vector<std::string> keys;
  for (std::string k = PollKey(); !k.empty(); k = PollKey()) keys.push_back(k);
  return keys;
}

struct FillCase {
  int typedFirst;             // keys pushed
  int readBetween;            // keys read back before the second batch
  int typedSecond;            // keys pushed after that
  std::vector<int> expected;  // indexes of the keys that come out, in order
};

TEST_F(KeyboardBufferTest, HoldsFifteenAndDropsTheRest) {
  auto range = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  };
  auto join = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<FillCase> cases = {
      {14, 0, 0, range(0, 14)},
      {15, 0, 0, range(0, 15)},
      {16, 0, 0, range(0, 15)},  // the 16th is lost
      {20, 0, 0, range(0, 15)},
      // Room made by reading is reused across the end of the ring.
      {15, 5, 6, join(range(5, 15), range(15, 20))},
      {10, 10, 15, range(10, 25)},
      {12, 3, 3, join(range(3, 12), range(12, 15))},
  };
  for (const FillCase& c : cases) {
    ClearKeyboardBuffer();
    int next = 0;
    for (int i = 0; i < c.typedFirst; ++i) PushKeystroke(Key(next++));
    std::vector<std::string> got;
    for (int i = 0; i < c.readBetween; ++i) PollKey();
    for (int i = 0; i < c.typedSecond; ++i) PushKeystroke(Key(next++));
    got = Drain();
    std::vector<std::string> want;
    for (int i : c.expected) want.push_back(Key(i));
    EXPECT_EQ(got, want) << "typed " << c.typedFirst << ", read " << c.readBetween << ", typed "
                         << c.typedSecond;
    EXPECT_TRUE(KeyboardBufferEmpty());
  }
}

TEST_F(KeyboardBufferTest, ExtendedKeysKeepTheirNul) {
  const std::vector<std::string> keys = {std::string("\0H", 2), "\r", std::string("\0\x0f", 2),
                                         "\xe1", std::string("\0;", 2)};
  for (const std::string& k : keys) PushKeystroke(k);
  EXPECT_EQ(Drain(), keys);
}

TEST_F(KeyboardBufferTest, EmptyAfterClearAndEmptyPollsAnswerNothing) {
  PushKeystroke("x");
  EXPECT_FALSE(KeyboardBufferEmpty());
  ClearKeyboardBuffer();
  EXPECT_TRUE(KeyboardBufferEmpty());
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "");
}

}  // namespace
