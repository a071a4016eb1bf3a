#include "platform/window/messagebox.h"

#include <cstdio>
#include <mutex>

namespace platform
{
namespace
{

std::mutex presenterLock;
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
}

void ShowMessageBox(const std::string& text, const std::string& title)
{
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
