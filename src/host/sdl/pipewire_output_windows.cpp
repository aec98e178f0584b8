// Windows has no PipeWire: the speaker uses SDL's audio.
#include "host/sdl/audio_output.h"

namespace bke {

std::unique_ptr<AudioOutput> OpenPipeWireOutput(int, AudioOutput::Render, std::string& why) {
  why = "pipewire: not on Windows";
  return nullptr;
}

}  // namespace bke
