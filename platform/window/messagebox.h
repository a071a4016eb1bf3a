#pragma once
// The modal error box. The window layer installs a presenter once a display exists;
// until then, and in tests, the text goes to stderr and nothing ever blocks.
#include <cstdint>
#include <functional>
#include <string>

namespace platform
{

using MessageBoxPresenter = std::function<void(const std::string& text, const std::string& title)>;

// Replaces the presenter; an empty one restores the stderr sink.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// How many times the presenter was replaced, so that a caller that remembers what it
// showed can tell that the boxes now go somewhere new.
uint64_t MessageBoxPresenterChanges();

// Shows a box with one OK button, or writes "title: text" to stderr without a presenter.
void ShowMessageBox(const std::string& text, const std::string& title);

} // namespace platform
