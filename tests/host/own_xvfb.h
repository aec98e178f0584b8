// An Xvfb of the test's own, on a display number it picks itself, for the
// tests of the host's X11 rooms. Skipped without Xvfb.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bke::testing {

class OwnXvfb : public ::testing::Test {
 protected:
  // Arguments for the Xvfb beyond its display and screen.
  virtual std::vector<std::string> ServerOptions() const { return {}; }

  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                      "-nolisten", "tcp",        "-screen",
                                      "0",         "64x64x24"};
    for (const std::string& o : ServerOptions()) words.push_back(o);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      ::execvp("Xvfb", argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes the number and its newline in two writes: read up to the
    // newline, or a display of the number's first digits would be opened.
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) GTEST_SKIP() << "no Xvfb (Debian package xvfb)";
    display_ = XOpenDisplay((":" + number).c_str());
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid_ = -1;
  Display* display_ = nullptr;
};

}  // namespace bke::testing
