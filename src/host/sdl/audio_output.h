// An audio device that the speaker renders into: it asks for samples on a
// thread of its own and tells how soon they will be heard, so that a new run
// of tones is placed from what is actually playing.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bke {

class AudioOutput {
 public:
  // Fills `frames` mono samples, which are heard `heardIn` seconds from now
  // (0 when the device cannot tell: they are then taken as heard at once).
  // False only for frames to be rendered again (RenderAgain) when the run
  // of tones they were for was not handed over in time: nothing was
  // rendered, and what is queued stays as it was.
  using Render = std::function<bool(float* out, int frames, double heardIn)>;

  // Closes the device: no more calls of the Render function after this.
  virtual ~AudioOutput() = default;
  virtual int Rate() const = 0;
  // How much it renders at a time, in frames.
  virtual int BufferFrames() const = 0;
  // How far past its clock a new run of tones must start, in frames, so that
  // a tone handed over as the one before ends has not been rendered yet.
  virtual int LeadFrames() const = 0;
  // How much it may hold between the Render function and what is heard.
  virtual int QueueFrames() const = 0;
  // Starts calling the Render function, again after a rest.
  virtual void Run() = 0;
  // Stops calling the Render function and drops what is queued, but stays
  // connected, so that running again is quick: false when the device cannot
  // rest, and is to be closed instead.
  virtual bool Rest() { return false; }
  // Asks `rollBack(back)` to take the Render function's sound back by at
  // most `back` frames, those queued but not yet played: the frames it
  // reports taken back are rendered again and written over the queue before
  // anything else. False when the device cannot write over its queue.
  virtual bool RenderAgain(const std::function<int(int back)>& rollBack) {
    (void)rollBack;
    return false;
  }
  // Whether RenderAgain can take sound back at all: for a device that
  // cannot, the synthesizer's past buffers are not kept.
  virtual bool CanRenderAgain() const { return false; }
  // The server or the card has gone.
  virtual bool Lost() const = 0;
};

// An output on a PulseAudio server (PulseAudio itself, PipeWire's
// PulseAudio layer), or null with `why` when none answers.
std::unique_ptr<AudioOutput> OpenPulseOutput(int rate, AudioOutput::Render render,
                                             std::string& why);
// An output on PipeWire itself, or null with `why` when it does not answer.
std::unique_ptr<AudioOutput> OpenPipeWireOutput(int rate, AudioOutput::Render render,
                                                std::string& why);
// An output on ALSA, or null with `why` when no device opens.
std::unique_ptr<AudioOutput> OpenAlsaOutput(int rate, AudioOutput::Render render, std::string& why);
// An output on SDL's audio, with the driver in use, or else with each driver
// that may work; null with `why` when none opens.
std::unique_ptr<AudioOutput> OpenSdlOutput(int rate, AudioOutput::Render render, std::string& why);

}  // namespace bke
