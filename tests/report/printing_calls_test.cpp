// Calls to the print service waited for at most a limit: one that gets no answer is given
// up, and while it still waits on its server the next call to that server is answered at
// once, without being made; another server is asked as ever.
#include <future>
#include <gtest/gtest.h>

#include "runtime/report/printing_calls.h"

namespace rt::report::service {
namespace {

TEST(PrintingCalls, ACallWithoutAnswerIsGivenUpAndItsServerCountsAsSilent) {
  constexpr std::chrono::milliseconds kLimit{200};
  std::promise<void> answer;
  std::shared_future<void> answered = answer.get_future().share();
  std::promise<bool> sawGivenUp;
  std::future<bool> stopped = sawGivenUp.get_future();
  EXPECT_FALSE(callWithin("hung", kLimit, [answered, &sawGivenUp](Progress& p) {
    answered.wait();
    sawGivenUp.set_value(p.givenUp());
  }));
  bool asked = false;
  EXPECT_FALSE(callWithin("hung", kLimit, [&](Progress&) { asked = true; }));
  EXPECT_FALSE(asked) << "a server that still holds a call given up is not asked again";
  // A limit no answer comes near on a busy machine: the call ends as soon as it answers.
  EXPECT_EQ(askWithin<int>("another", std::chrono::minutes(5), [](Progress&) { return 7; }), 7);
  answer.set_value();
  EXPECT_TRUE(stopped.get()) << "the call learns that its caller gave up";
}

}  // namespace
}  // namespace rt::report::service
