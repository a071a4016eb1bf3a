// A texture's PNG file, decoded as the texture factory decodes it.
#include "platform/image/image.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    platform::image decoded;
    platform::DecodeImage(data, size, decoded);
    return 0;
}
