/*
 * Answers lookups by path through Find, so a missing path is never inserted.
 */
#include "engine/audio/soundfactory.h"

soundEventDescription& soundFactory::Get(std::string key)
{
    if (soundEventDescription* stored = Find(key))
        return *stored;
    thread_local soundEventDescription none;
    // Cleared on each miss, so changes made through an earlier returned reference do not persist.
    none = soundEventDescription{};
    return none;
}

soundEventDescription soundFactory::Lookup(const std::string& path) const
{
    const soundEventDescription* stored = Find(path);
    return stored ? *stored : soundEventDescription{};
}
