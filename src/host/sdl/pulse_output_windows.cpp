// Windows has no PulseAudio server: the speaker uses SDL's audio.
#include "host/sdl/audio_output.h"

namespace bke {

std::unique_ptr<AudioOutput> OpenPulseOutput(int, AudioOutput::Render, std::string& why) {
  why = "pulseaudio: not on Windows";
  return nullptr;
}

}  // namespace bke
