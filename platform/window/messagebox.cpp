/*
 * Sends error text to a replaceable callback or to stderr; one mutex guards both the callback and
 * the count of its replacements.
 */
#include "platform/window/messagebox.h"

#include <cstdio>
#include <mutex>

namespace platform
{
namespace
{

std::mutex presenterLock;
uint64_t presenterChanges = 0;
MessageBoxPresenter& Presenter()
{
    static MessageBoxPresenter presenter;
    return presenter;
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard guard(presenterLock);
    Presenter() = std::move(presenter);
    ++presenterChanges;
}

uint64_t MessageBoxPresenterChanges()
{
    std::lock_guard guard(presenterLock);
    return presenterChanges;
}

void ShowMessageBox(const std::string& text, const std::string& title)
{
    // The presenter is copied under the lock and called outside it, so an open box does not hold
    // up other threads that use these functions.
    MessageBoxPresenter presenter;
    {
        std::lock_guard guard(presenterLock);
        presenter = Presenter();
    }
    if (presenter)
        presenter(text, title);
    else
        std::fprintf(stderr, "%s: %s", title.c_str(), text.c_str());
}

} // namespace platform
