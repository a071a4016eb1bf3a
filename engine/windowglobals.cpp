/*
 * Defines the shared window state with the values it has before a window exists, and derives a
 * tick rate from a display frequency.
 */
#include "engine/windowglobals.h"

void* mainWindow = nullptr;
windowExtent maximizedSize;
windowExtent clientSize;
windowExtent windowSize;
windowPoint windowPosition{-5, 10};
int64_t currentKey = -1;
vector4 mousePosition;
bool mouseOverEditorUi = false;
bool graphicsUpdated = false;

namespace
{
std::function<int()>& FrequencySource()
{
    static std::function<int()> source;
    return source;
}
} // namespace

int DisplayFrequency()
{
    const auto& source = FrequencySource();
    return source ? source() : 0;
}

void SetDisplayFrequencySource(std::function<int()> source)
{
    FrequencySource() = std::move(source);
}

uint8_t GraphicsRateForFrequency(int hz)
{
    // 300 Hz keeps only its low byte and gives 44; 512 Hz leaves 0 and so counts as 60.
    const auto low = static_cast<uint8_t>(static_cast<uint32_t>(hz) & 0xFFu);
    return low == 0 ? 60 : low;
}
