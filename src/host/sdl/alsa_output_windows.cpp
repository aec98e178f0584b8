// Windows has no ALSA: the speaker uses SDL's audio.
#include "host/sdl/audio_output.h"

namespace bke {

std::unique_ptr<AudioOutput> OpenAlsaOutput(int, AudioOutput::Render, std::string& why) {
  why = "alsa: not on Windows";
  return nullptr;
}

}  // namespace bke
