#pragma once
// The event table of the sound system: event path to event description, filled once from
// the event and bus list file and only read afterwards, from the main thread and the
// level-loading thread alike. So no lookup ever adds a path, not even Get.
#include "engine/audio/soundtypes.h"
#include "engine/factory.h"

#include <string>

class soundFactory : public factory<std::string, soundEventDescription>
{
public:
    // The stored description, or for a path the table lacks a fresh none description
    // private to the calling thread; the table never grows.
    soundEventDescription& Get(std::string key) override;

    // The description of the path, or none.
    soundEventDescription Lookup(const std::string& path) const;
};
