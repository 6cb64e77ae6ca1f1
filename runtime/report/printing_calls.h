// Calls to the print service, each on a thread of its own, so that whoever asks waits a
// few seconds at most: a service that is hung, stopped or out of reach (a print server
// that went away) keeps a blocked call waiting for minutes, or for ever.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rt::report::service {

// How long a caller waits for the service's next answer.
inline constexpr std::chrono::milliseconds kAnswerLimit{3000};

// What a call and its caller tell each other while it runs.
class Progress {
 public:
  virtual ~Progress() = default;
  // The service answered a step of a long exchange (a part of a job sent): the caller's
  // wait starts again.
  virtual void answered() = 0;
  // The caller stopped waiting: the call is to stop, and take back what it did.
  virtual bool givenUp() const = 0;
};

// Runs `call` on a thread of its own and waits until it ends, or until `limit` passed
// since it began or last answered(). False when the wait ended first, and at once while
// an earlier call to the same `server` that was given up still waits on it: the service
// does not answer. A program thread gives up its turn while it waits.
bool callWithin(const std::string& server, std::chrono::milliseconds limit, std::function<void(Progress&)> call);

// callWithin() for a call with a result; nullopt when the wait ended first.
template <typename T>
std::optional<T> askWithin(const std::string& server, std::chrono::milliseconds limit,
                           std::function<T(Progress&)> call) {
  // The result outlives a caller that stopped waiting.
  auto result = std::make_shared<std::optional<T>>();
  if (!callWithin(server, limit, [result, call = std::move(call)](Progress& p) { *result = call(p); }))
    return std::nullopt;
  return std::move(*result);
}

}  // namespace rt::report::service
