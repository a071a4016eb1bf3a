/*
 * Merges SDL's events and directly posted messages into one deque guarded by a mutex. Peeking
 * first pulls the pending SDL events through the translator, then hands out the front message.
 * Both sources pass the same merge rules in PostLocked.
 */
#include "platform/window/messagequeue.h"

#include "platform/window/sdltranslate.h"
#include "platform/window/window.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace platform
{
namespace
{

std::mutex queueLock;
std::deque<windowMessage> queue;

bool Replaces(const windowMessage& last, const windowMessage& next)
{
    return last.message == next.message && (next.message == WM_MOUSEMOVE || next.message == WM_SIZE);
}

// The caller must hold queueLock; the mutex is not recursive, so it cannot be taken again here.
void PostLocked(const windowMessage& message)
{
    if (message.message == WM_QUIT &&
        std::any_of(queue.begin(), queue.end(), [](const windowMessage& m) { return m.message == WM_QUIT; }))
        return;
    // Comparing with the back alone keeps the order: move, key, move stays three messages.
    if (!queue.empty() && Replaces(queue.back(), message))
        queue.back() = message;
    else
        queue.push_back(message);
}

void DrainSdlEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    // Translation runs without the lock, so other threads can post meanwhile; the batch is then
    // appended in SDL's order.
    std::vector<windowMessage> translated;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        NoteWindowEvent(event);
        TranslateSdlEvent(event, MainWindowFlags(), translated);
    }
    std::lock_guard guard(queueLock);
    for (const windowMessage& m : translated)
        PostLocked(m);
}

} // namespace

void PostWindowMessage(const windowMessage& message)
{
    std::lock_guard guard(queueLock);
    PostLocked(message);
}

void PostQuit()
{
    PostWindowMessage({WM_QUIT, 0, 0});
}

bool PeekWindowMessage(windowMessage& out)
{
    DrainSdlEvents();
    std::lock_guard guard(queueLock);
    if (queue.empty())
        return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

void WaitForWindowMessage(int32_t timeoutMs)
{
    // SDL's wait knows nothing of messages already in this queue, so they are checked first.
    if (timeoutMs <= 0 || PendingWindowMessages() > 0)
        return;
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    else
        SDL_WaitEventTimeout(nullptr, timeoutMs); // a null event leaves the event queued
}

std::size_t PendingWindowMessages()
{
    std::lock_guard guard(queueLock);
    return queue.size();
}

void ClearWindowMessages()
{
    std::lock_guard guard(queueLock);
    queue.clear();
}

} // namespace platform
