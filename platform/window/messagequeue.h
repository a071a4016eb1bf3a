#pragma once
// The window's message queue: first in, first out. SDL's events are drained into it
// (translated) each time a message is asked for; tests push messages straight in.
#include "platform/window/windowmessage.h"

#include <cstddef>
#include <cstdint>

namespace platform
{

// Appends a message. A WM_MOUSEMOVE right behind another WM_MOUSEMOVE replaces it
// (one move from the latest position, so a moving mouse cannot crowd out the keys), and
// a WM_SIZE right behind another WM_SIZE replaces it (only the last size matters).
// A WM_QUIT is dropped while another one waits, so every way of quitting (window close,
// SIGINT/SIGTERM, the window procedure) gives a single quit, in queue order.
void PostWindowMessage(const windowMessage& message);

// Queues WM_QUIT (the window procedure's PostQuitMessage).
void PostQuit();

// Drains the pending SDL events into the queue, then takes the front message out.
// False when the queue is empty.
bool PeekWindowMessage(windowMessage& out);

// Returns once a message waits in the queue or in SDL's, or after `timeoutMs`
// milliseconds, taking nothing out; without SDL's event subsystem it only sleeps. The main
// loop idles here between ticks.
void WaitForWindowMessage(int32_t timeoutMs);

// How many messages wait, without draining SDL.
std::size_t PendingWindowMessages();

// Empties the queue (tests start from a clean one).
void ClearWindowMessages();

} // namespace platform
