/*
 * Runs the sound system's life cycle, from creation through bank loading and lookups to shutdown.
 * State shared with the mixer sits in one core behind its mutex, while the output and the
 * low-level settings belong to the System. The settings are read once by initialize, which then
 * freezes them. Loading fills the core's bus and event lists and path indexes, from which lookups
 * make handles. Release closes the core first, and calls that check it then answer InvalidHandle.
 */
#include "platform/audio/bankfile.h"
#include "platform/audio/core.h"
#include "platform/audio/output.h"
#include "platform/audio/studio.h"

#include "platform/fs/datapath.h"
#include "platform/report/report.h"

namespace platform::audio
{

using detail::Core;

const char* ResultText(Result result)
{
    switch (result)
    {
    case Result::Ok:
        return "no error";
    case Result::InvalidHandle:
        return "the handle names nothing";
    case Result::InvalidParam:
        return "a value the call does not accept";
    case Result::NotFound:
        return "no object of that path or name";
    case Result::FileNotFound:
        return "the file cannot be opened";
    case Result::BadFormat:
        return "the file cannot be understood";
    case Result::WrongState:
        return "the call does not fit the system's state";
    case Result::OutputFailed:
        return "the sound device could not be opened";
    }
    // Reached only by a value outside the enumerators above, such as a cast integer; the switch
    // has no default case.
    return "unknown result";
}

Result CoreSystem::setSoftwareFormat(int rate, SpeakerMode speakerMode, int numRawSpeakers)
{
    if (frozen)
        return Result::WrongState;
    if (rate == 0)
        rate = kDefaultSampleRate;
    // Both ends are accepted: 8000 and 192000 pass, 7999 does not. A rate of 0 has already become
    // the default here. A refused call leaves the earlier rate in place.
    if (rate < 8000 || rate > 192000 || numRawSpeakers != 0 ||
        (speakerMode != SpeakerMode::Default && speakerMode != SpeakerMode::Stereo))
        return Result::InvalidParam;
    sampleRate = rate;
    return Result::Ok;
}

Result CoreSystem::setOutput(OutputType type)
{
    if (frozen)
        return Result::WrongState;
    switch (type)
    {
    case OutputType::Autodetect:
    case OutputType::NoSound:
    case OutputType::Manual:
    case OutputType::Device:
        output = type;
        return Result::Ok;
    }
    return Result::InvalidParam;
}

System::System() : core(std::make_shared<Core>()) {}

// After an explicit release this second one finds the core closed and returns at once.
System::~System()
{
    release();
}

Result System::create(std::unique_ptr<System>* system)
{
    if (!system)
        return Result::InvalidParam;
    // A System the pointer already held is destroyed here, which releases it.
    system->reset(new System());
    return Result::Ok;
}

// The pointer leads into this System: the caller must not delete it or use it after the System is
// gone. Settings made through it count only before initialize succeeds.
Result System::getLowLevelSystem(CoreSystem** coreSystem)
{
    if (!coreSystem)
        return Result::InvalidParam;
    *coreSystem = &lowLevel;
    return Result::Ok;
}

Result System::initialize(int maxChannels, uint32_t /*studioFlags*/, uint32_t /*flags*/,
                          void* /*extraDriverData*/)
{
    {
        std::lock_guard guard(core->mutex);
        if (!core->open)
            return Result::InvalidHandle;
        if (core->initialized)
            return Result::WrongState;
        if (maxChannels <= 0)
            return Result::InvalidParam;
        core->sampleRate = lowLevel.sampleRate;
        core->maxVoices = maxChannels;
        // Set before the output is opened, so a second initialize meanwhile gets WrongState
        // instead of opening another output.
        core->initialized = true;
    }

    const int rate = lowLevel.sampleRate;
    OutputType wanted = lowLevel.output;
    std::string error;
    if (wanted == OutputType::Device || wanted == OutputType::Autodetect)
    {
        output = detail::OpenDeviceOutput(core, rate, &error);
        if (output)
            outputInUse = OutputType::Device;
        else if (wanted == OutputType::Device)
        {
            std::lock_guard guard(core->mutex);
            // Taken back so that initialize can be called again. The settings are not frozen yet,
            // so the caller may first choose another output.
            core->initialized = false;
            return Result::OutputFailed;
        }
        else
        {
            platform::Report(1, "No sound device, so the game plays silently: " + error, "sound");
            wanted = OutputType::NoSound;
        }
    }
    // A separate test rather than an else, because the fallback above changes the wanted type:
    // Autodetect without a device arrives here as NoSound. Manual opens no output; the caller
    // draws the sound through render.
    if (wanted == OutputType::NoSound)
    {
        output = detail::OpenSilentOutput(core, rate);
        outputInUse = OutputType::NoSound;
    }
    else if (wanted == OutputType::Manual)
        outputInUse = OutputType::Manual;
    lowLevel.frozen = true;
    return Result::Ok;
}

Result System::loadBankFile(const std::string& path, uint32_t /*flags*/, Bank* bank)
{
    if (!bank)
        return Result::InvalidParam;
    *bank = Bank{};
    // The resolved path identifies a bank, so "Sounds//a.bank" and "Sounds/a.bank" count as one
    // file.
    const std::string file = platform::ResolveDataPath(path);
    int rate = 0;
    {
        std::lock_guard guard(core->mutex);
        if (!core->open)
            return Result::InvalidHandle;
        if (!core->initialized)
            return Result::WrongState;
        // A bank already loaded gives a handle to the same entry, without reading the file again.
        for (uint32_t b = 0; b < core->banks.size(); ++b)
            if (core->banks[b].file == file)
            {
                *bank = Core::MakeBank(core, b);
                return Result::Ok;
            }
        // Copied under the lock because decoding below runs without it.
        rate = core->sampleRate;
    }

    // Parsing and decoding take the time; the mixer keeps running meanwhile.
    detail::BankContent content;
    std::vector<std::string> problems;
    const Result read = detail::ReadBankFile(file, rate, &content, &problems);
    if (read == Result::Ok)
    {
        std::lock_guard guard(core->mutex);
        // The lock was dropped while reading, so both checks are made again: the system may have
        // been released, or another thread may have loaded the same file. In that case its entry
        // is used and this content is dropped.
        if (!core->open)
            return Result::InvalidHandle;
        bool loaded = false;
        for (uint32_t b = 0; b < core->banks.size() && !loaded; ++b)
            if (core->banks[b].file == file)
            {
                *bank = Core::MakeBank(core, b);
                loaded = true;
            }
        if (!loaded)
        {
            for (detail::BusDef& bus : content.buses)
            {
                if (core->busByPath.count(bus.path))
                {
                    problems.push_back(bus.path +
                                       " is already loaded from another bank; the first one stays");
                    continue;
                }
                // The index is taken before the push, so it is the place the bus will get: with 3
                // buses loaded, the new one is number 3. The path must be stored before the move
                // empties it.
                core->busByPath[bus.path] = static_cast<uint32_t>(core->buses.size());
                core->buses.push_back(std::move(bus));
            }
            for (detail::EventDef& event : content.events)
            {
                if (core->eventByPath.count(event.path))
                {
                    problems.push_back(event.path +
                                       " is already loaded from another bank; the first one stays");
                    continue;
                }
                core->eventByPath[event.path] = static_cast<uint32_t>(core->events.size());
                core->events.push_back(std::move(event));
            }
            // The bank is recorded even when some of its paths were refused as duplicates, so
            // loading it again finds it.
            core->banks.push_back(detail::BankDef{file});
            core->Relink();
            *bank = Core::MakeBank(core, static_cast<uint32_t>(core->banks.size() - 1));
        }
    }
    // Reported after the lock is given up, and also when reading failed, so the reasons found on
    // the way are logged.
    for (const std::string& problem : problems)
        platform::Report(1, "Sound bank \"" + path + "\": " + problem, "sound");
    return read;
}

// The caller's handle is emptied before the lookup, so on failure it does not keep an earlier
// event.
Result System::getEvent(const std::string& path, EventDescription* description) const
{
    if (!description)
        return Result::InvalidParam;
    *description = EventDescription{};
    std::lock_guard guard(core->mutex);
    if (!core->open)
        return Result::InvalidHandle;
    auto it = core->eventByPath.find(path);
    if (it == core->eventByPath.end())
        return Result::NotFound;
    *description = Core::MakeDescription(core, it->second);
    return Result::Ok;
}

Result System::getBus(const std::string& path, Bus* bus) const
{
    if (!bus)
        return Result::InvalidParam;
    *bus = Bus{};
    std::lock_guard guard(core->mutex);
    if (!core->open)
        return Result::InvalidHandle;
    auto it = core->busByPath.find(path);
    if (it == core->busByPath.end())
        return Result::NotFound;
    *bus = Core::MakeBus(core, it->second);
    return Result::Ok;
}

Result System::update()
{
    std::lock_guard guard(core->mutex);
    if (!core->open)
        return Result::InvalidHandle;
    if (!core->initialized)
        return Result::WrongState;
    for (uint32_t s = 0; s < core->slots.size(); ++s)
    {
        const detail::InstanceState& inst = core->slots[s];
        // Both conditions are needed: a released instance still sounding keeps its slot until an
        // update after it stops, and a stopped one not released stays with its owner.
        if (inst.inUse && inst.released && inst.state == PlaybackState::Stopped)
            core->FreeInstance(s);
    }
    return Result::Ok;
}

Result System::unloadAll()
{
    std::lock_guard guard(core->mutex);
    if (!core->open)
        return Result::InvalidHandle;
    core->Reset();
    return Result::Ok;
}

Result System::release()
{
    {
        std::lock_guard guard(core->mutex);
        if (!core->open)
            return Result::InvalidHandle;
        // Closed before the output goes, so calls made during the shutdown are turned away.
        core->open = false;
    }
    // Without the lock: closing the device waits for a block that may be waiting for it.
    output.reset();
    std::lock_guard guard(core->mutex);
    core->Reset();
    core->slots.clear();
    core->freeSlots.clear();
    core->initialized = false;
    return Result::Ok;
}

Result System::render(float* out, int frames)
{
    if (!out || frames < 0)
        return Result::InvalidParam;
    std::lock_guard guard(core->mutex);
    if (!core->open)
        return Result::InvalidHandle;
    // Only Manual output lets the caller pull frames; with the others, the call is refused.
    if (!core->initialized || outputInUse != OutputType::Manual)
        return Result::WrongState;
    core->RenderLocked(out, frames);
    return Result::Ok;
}

// Tells what was opened, not what was asked for: Autodetect ends as Device or NoSound.
OutputType System::getOutputInUse() const
{
    return outputInUse;
}

int System::getSampleRate() const
{
    std::lock_guard guard(core->mutex);
    // A rate set through setSoftwareFormat shows here only once initialize has copied it.
    return core->sampleRate;
}

int System::getLiveInstanceCount() const
{
    std::lock_guard guard(core->mutex);
    return core->liveInstances;
}

int64_t System::getMixedFrameCount() const
{
    std::lock_guard guard(core->mutex);
    return core->mixedFrames;
}

} // namespace platform::audio
