// A sound sample's .wav file, decoded and resampled as a bank's load does it.
#include "platform/audio/pcm.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    platform::audio::Pcm pcm;
    std::string error;
    platform::audio::DecodeSoundBytes(fuzzsupport::AsString(data, size), "wav", 48000, &pcm, &error);
    return 0;
}
