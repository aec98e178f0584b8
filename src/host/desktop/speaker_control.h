// The desktop speaker's decisions, free of SDL so that they are tested on
// their own: when its audio device opens and closes, how loud it plays, and
// when an open that failed is tried again. The SDL speaker asks it what to
// do and tells it what happened.
#pragma once

#include <algorithm>
#include <limits>
#include <string>

namespace bke {

class SpeakerControl {
 public:
  // `volume` 0..100; 0 starts muted, and unmuting then gives the default
  // level.
  explicit SpeakerControl(int volume);

  // Whether to open the closed device for a sound at host time `now`: not
  // while muted (there is nothing to hear), nor for a while after an open
  // failed.
  bool ShouldOpen(double now) const;
  // The device opened at `now`; it stays open for a while even with
  // nothing to sound. Returns a line for standard error when the sound is
  // back after a failure, else "".
  std::string Opened(double now);
  // The device could not be opened, or was lost, at `now`, for reason
  // `why`. Returns a line for standard error the first time after the
  // sound was last heard, else "".
  std::string Failed(double now, const std::string& why);
  // The device was closed.
  void Closed() { open_ = false; }
  bool IsOpen() const { return open_; }

  // A sound was scheduled that ends at host time `end`.
  void Sounded(double end);
  // Input came at host time `now`: a sound may follow it within tens of
  // milliseconds. Whether to open the closed device for it: as for a sound,
  // and only while the last sound is less than kInputHold ago, so that a
  // player who only moves the pointer wakes nothing.
  bool ShouldOpenForInput(double now) const {
    return ShouldOpen(now) && now < lastSound_ + kInputHold;
  }
  // Input keeps the open device open, up to kInputHold after the last
  // sound.
  void InputCame(double now) { lastInput_ = std::min(now, lastSound_ + kInputHold); }
  // When the open device is due to close: a while after the last sound
  // (+infinity while it is closed).
  double CloseDueAt() const {
    return open_ ? std::max(lastSound_, lastInput_) + kCloseAfter
                 : std::numeric_limits<double>::infinity();
  }
  bool ShouldClose(double now) const { return open_ && now >= CloseDueAt(); }

  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  // Whether an open should be tried at once: unmuted after a failure (the
  // player asks for sound, perhaps after starting the server).
  bool ShouldRetryNow() const { return !open_ && !muted_ && failed_ && retryAt_ < 0; }
  // The synthesizer's level: 0 while muted.
  float Level() const { return muted_ ? 0.0f : level_; }

  // How long the device stays open after the last sound: longer than the
  // game's pauses between the sounds of one screen (the coin toss and the
  // match end sound every 0.7 s), so that those are played on one opening.
  static constexpr double kCloseAfter = 1.5;
  // How long after the last sound input still opens the device, or keeps
  // it open.
  static constexpr double kInputHold = 10.0;
  // How long after a failed open the next sound tries again.
  static constexpr double kRetryAfter = 1.0;

 private:
  float level_;
  bool muted_;
  bool open_ = false;
  bool failed_ = false;      // the last open failed (or the device was lost)
  double retryAt_ = -1;      // a failed open is not tried again before this
  double lastSound_ = -1e9;  // host time at which the last sound ends
  double lastInput_ = -1e9;  // the opening, or the last input that keeps it open
};

}  // namespace bke
