// A sound bank file, beside one short WAV sample its events may name ("tone.wav").
#include "platform/audio/bankfile.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    // The initialiser runs on the first input only, so the sample is written once per process,
    // while the bank file is rewritten for each input.
    static const bool sample = []
    {
        const uint8_t wav[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A',  'V', 'E',
                               'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,    1,   0,
                               0x44, 0xac, 0,   0,   0x88, 0x58, 1, 0, 2,   0,    16,  0,
                               'd',  'a',  't', 'a', 4,    0,    0, 0, 0,   0x10, 0,   0xf0};
        fuzzsupport::WriteInput("banks/tone.wav", wav, sizeof wav);
        return true;
    }();
    (void)sample;
    fuzzsupport::WriteInput("banks/fuzz.bank", data, size);
    platform::audio::detail::BankContent content;
    std::vector<std::string> problems;
    // The reader takes a path, so both files must be on disk by now. The problems it lists go
    // unread: a rejected bank is a normal outcome here.
    platform::audio::detail::ReadBankFile("banks/fuzz.bank", 48000, &content, &problems);
    return 0;
}
