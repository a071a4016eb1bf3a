#pragma once
// A headless world for the input tests: an editor-mode system manager whose systems are
// recording probes except for one real input system, a fake clock, a fake gamepad, an
// empty window-message queue, a Dear ImGui context and every input global at its start.
#include "engine/input/gamepadinput.h"
#include "engine/input/inputflags.h"
#include "engine/input/keys.h"
#include "engine/systemmanager.h"
#include "engine/systems/inputsystem.h"
#include "engine/windowglobals.h"
#include "platform/gamepad/gamepad.h"
#include "platform/window/messagequeue.h"
#include "tests/engine/systemprobes.h"

#include <imgui.h>

#include <memory>

namespace inputtest
{

inline void ResetInputGlobals()
{
    currentKey = -1;
    mousePosition = {};
    mouseOverEditorUi = false;
    graphicsUpdated = false;
    positiveHeld = negativeHeld = false;
    leftClickPressed = rightClickPressed = middleClickPressed = false;
    leftClickReleased = rightClickReleased = middleClickReleased = false;
    leftMouseHeld = rightMouseHeld = middleMouseHeld = false;
    gamepadState = {};
    gamepadConnected = false;
    dpadReleased = startReleased = stickCentred = true;
    actionMaps.clear();
    platform::ClearWindowMessages();
    platform::SetGamepadSource(nullptr);
}

// Broadcast key messages as (code, down) pairs, other types as (type, down=false) with
// the type negated, so a sequence reads plainly in a failure.
struct sent
{
    int64_t code;
    bool down;
    bool operator==(const sent&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const sent& s)
{
    return os << "{" << s.code << (s.down ? " down}" : " up}");
}

class inputWorld
{
public:
    inputWorld()
    {
        ResetInputGlobals();
        SetDisplayFrequencySource([] { return 60; });
        platform::SetGamepadSource([this](uint32_t index, platform::padState& out) {
            if (index != 0 || !padConnected)
                return false;
            out.gamepad = pad;
            return true;
        });
        manager = std::make_unique<systemManager>(true);
        probeByName = probes::InstallProbes(*manager, log);
        // Only the real input system under test contributes bindings.
        actionMaps.clear();
        auto real = std::make_unique<inputSystem>();
        input = real.get();
        for (auto* list : manager->systemLists)
            for (auto& entry : *list)
                if (entry == probeByName["inputSystem"])
                    entry = input;
        manager->systemsByName["inputSystem"] = std::move(real);
        probeByName.erase("inputSystem");
        imgui = ImGui::CreateContext();
        manager->Update(); // Start: nothing to load, then Running
    }
    ~inputWorld()
    {
        ImGui::DestroyContext(imgui);
        manager.reset();
        SetDisplayFrequencySource({});
        ResetInputGlobals();
    }
    inputWorld(const inputWorld&) = delete;
    inputWorld& operator=(const inputWorld&) = delete;

    // One main-loop iteration after `ns` of fake time: the input system takes one update.
    void Frame(int64_t ns = 8'333'333)
    {
        clock.Advance(ns);
        manager->Update();
    }

    // What the systems of the active list were sent (every system gets the same).
    std::vector<std::shared_ptr<message>>& Received() { return probeByName.at("Graphics System")->received; }

    // The key messages among them, in order; taken out of the record.
    std::vector<sent> TakeKeys()
    {
        std::vector<sent> keys;
        for (const auto& m : Received())
        {
            if (const auto* d = dynamic_cast<const messageKeyDown*>(m.get()))
                keys.push_back({d->keyCode, true});
            else if (const auto* u = dynamic_cast<const messageKeyUp*>(m.get()))
                keys.push_back({u->keyCode, false});
        }
        Received().clear();
        return keys;
    }

    // How many messages of the type were sent.
    int Count(int32_t type) const
    {
        int n = 0;
        for (const auto& m : probeByName.at("Graphics System")->received)
            n += m->type == type;
        return n;
    }

    probes::cleanGlobals globals;
    probes::fakeClock clock;
    probes::callLog log;
    std::unique_ptr<systemManager> manager;
    std::map<std::string, probes::probeSystem*> probeByName;
    inputSystem* input = nullptr;
    ImGuiContext* imgui = nullptr;
    platform::padGamepad pad;
    bool padConnected = false;
};

} // namespace inputtest
