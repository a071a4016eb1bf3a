#pragma once
// Where the mixer's blocks go: the SDL sound device (its audio thread pulls them) or a
// silent clock of our own that pulls them in real time and discards them, so that
// events still end and one-shots are still reclaimed on a machine without sound.
#include <memory>
#include <string>

namespace platform::audio::detail
{

struct Core;

class Output
{
public:
    virtual ~Output() = default;
};

// Null with `error` set when SDL's audio cannot be started or no device opens. The
// device is asked for float stereo at `sampleRate`; SDL converts for the hardware.
std::unique_ptr<Output> OpenDeviceOutput(const std::shared_ptr<Core>& core, int sampleRate, std::string* error);
std::unique_ptr<Output> OpenSilentOutput(const std::shared_ptr<Core>& core, int sampleRate);

} // namespace platform::audio::detail
