#pragma once
// The data file this thread is reading components from, so that a component reader can
// name it in a report. Readers of entity files open a scope around their components.
#include <string>

// The path of the innermost open scope on this thread; empty outside any.
const std::string& FileBeingRead();

class fileBeingReadScope
{
public:
    explicit fileBeingReadScope(std::string path);
    ~fileBeingReadScope();
    fileBeingReadScope(const fileBeingReadScope&) = delete;
    fileBeingReadScope& operator=(const fileBeingReadScope&) = delete;

private:
    std::string previous;
};
