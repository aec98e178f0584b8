// What the window's title says: the game's name, and for a few seconds
// after a host key what it did ("sound off", "saved bke-0003.png"), so that
// a player who started the game from a launcher, with no terminal to read,
// sees it. Never on the game's own screen.
#pragma once

#include <limits>
#include <string>

namespace bke {

inline constexpr const char* kWindowTitle = "Boter, Kaas en Eieren";

class TitleFeedback {
 public:
  static constexpr double kShownFor = 3.0;  // seconds

  // Shows `message` from `now` for kShownFor seconds.
  void Show(const std::string& message, double now) {
    message_ = message;
    until_ = now + kShownFor;
  }
  // The title at `now`. Plain ASCII: the program keeps the C locale, in which
  // X11 cannot turn other characters into the title's older text property,
  // and SDL then leaves the title as it was.
  std::string Title(double now) const {
    if (message_.empty() || now >= until_) return kWindowTitle;
    return std::string(kWindowTitle) + " - " + message_;
  }
  // The message while it is shown, otherwise nothing.
  std::string Message(double now) const { return now < until_ ? message_ : std::string(); }
  // When Title next gives another text, seen from `now`; never when it is
  // the name alone.
  double ChangesAt(double now) const {
    return !message_.empty() && now < until_ ? until_ : std::numeric_limits<double>::infinity();
  }

 private:
  std::string message_;
  double until_ = 0;
};

}  // namespace bke
