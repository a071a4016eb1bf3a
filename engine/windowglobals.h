#pragma once
// The main window's state as the rest of the program reads it. Written on the main thread
// by the window code; plain data with the values they hold before the window exists.
#include "math/vector4.h"

#include <cstdint>
#include <functional>

struct windowExtent
{
    int32_t width = 0;
    int32_t height = 0;
};

struct windowPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// The window layer's handle of the main window; null until it is created.
extern void* mainWindow;
// Outer size of a maximized window on the primary display, taken once at creation.
extern windowExtent maximizedSize;
// Client area in pixels: read by rendering, the camera and the editor.
extern windowExtent clientSize;
// Outer size and restored position; written to GameData/properties.json at exit.
extern windowExtent windowSize;
extern windowPoint windowPosition; // starts at (-5, 10)
// Virtual-key code of the last key pressed; -1 when no key is down.
extern int64_t currentKey;
// Last client-area mouse position in x and y.
extern vector4 mousePosition;
// True while the editor UI has a window under the pointer.
extern bool mouseOverEditorUi;
// Set by the first graphics frame; resizes before it are ignored.
extern bool graphicsUpdated;

// The refresh rate of the display in Hz as the window layer reports it (0 when unknown).
// The window layer installs the real query; tests install fakes. Without one it is 0.
int DisplayFrequency();
void SetDisplayFrequencySource(std::function<int()> source);

// The graphics system's tick rate for a display frequency: its low 8 bits, except that
// a frequency with no low bits (0 from headless drivers, or 256) counts as 60 Hz.
uint8_t GraphicsRateForFrequency(int hz);
