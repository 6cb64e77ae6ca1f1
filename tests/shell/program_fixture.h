// Runs program code in a program thread against the headless presenter, in a fresh data
// folder, answering its message boxes from a list and keeping what they showed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/headless_presenter.h"
#include "runtime/window/program.h"

namespace testing_shell {

struct Shown {
  std::string caption, text;
  rt::MessageIcon icon = rt::MessageIcon::None;
};

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "zr_shell_XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(folder_);
  }

  // Runs `body` as the program's main thread; each message box takes the next answer
  // (a button code). Returns the exit code.
  int run(std::function<void()> body, std::deque<int> answers = {}) {
    std::ostringstream transcript;
    rt::HeadlessPresenter presenter(transcript);
    rt::Program program(presenter, rt::Program::Options{true});
    program.start(std::move(body));
    while (program.waitIdle(std::chrono::seconds(30)) && !program.ended()) {
      bool answered = false;
      for (const auto& p : presenter.pending()) {
        if (p.kind != rt::HeadlessPresenter::Pending::Kind::Message) continue;
        shown.push_back({p.message.caption, p.message.text, p.message.icon});
        const int code = answers.empty() ? rt::button::Ok : answers.front();
        if (!answers.empty()) answers.pop_front();
        program.answer(p.id(), rt::DialogAnswer{code, std::nullopt});
        presenter.answered(p.id(), rt::buttonName(code));
        answered = true;
      }
      if (!answered) {
        ADD_FAILURE() << "the program waits for input the test does not give";
        program.stop();
        break;
      }
    }
    const int code = program.wait();
    EXPECT_EQ(program.failure(), "");
    this->transcript = transcript.str();
    return code;
  }

  std::vector<Shown> shown;
  std::string transcript;
  std::filesystem::path home_, folder_;
};

}  // namespace testing_shell
