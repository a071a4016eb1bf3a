/*
 * Keeps one current path per thread; each scope swaps its own in and restores the previous one
 * when destroyed, so scopes must nest.
 */
#include "engine/filebeingread.h"

#include <utility>

namespace
{
thread_local std::string current;
} // namespace

const std::string& FileBeingRead()
{
    return current;
}

fileBeingReadScope::fileBeingReadScope(std::string path) : previous(std::exchange(current, std::move(path)))
{
}

fileBeingReadScope::~fileBeingReadScope()
{
    current = std::move(previous);
}
