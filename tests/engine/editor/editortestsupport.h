#pragma once
// What the editor tests share: an editor harness on a window big enough for the windows,
// an entity file text, and a probe component with a panel whose edits the test scripts.
#include "engine/component.h"
#include "engine/editor/panelregistries.h"
#include "engine/entitylists.h"
#include "engine/systems/leveleditorsystem.h"
#include "tests/support/gameharness.h"
#include "tests/support/tempdir.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editortest
{

inline gameharness::options EditorOptions(std::vector<std::string> levels = {"SplashScreen", "Level"})
{
    gameharness::options o;
    o.editor = true;
    o.levels = std::move(levels);
    o.windowWidth = 640;
    o.windowHeight = 480;
    return o;
}

// An entity of that name with only a transform at x.
inline std::string PlacedJson(const std::string& name, float x, const std::string& archetype = "")
{
    return R"({"name": ")" + name + R"(", "archetype": ")" + archetype +
           R"(", "ct_transform": {"pos": {"x": )" + std::to_string(x) +
           R"(, "y": 0, "z": 0, "w": 0}, "scl": {"x": 1, "y": 1, "z": 1, "w": 1}, "rot": 0, "coordSystem": 0}})";
}

// Every queued window message pumped, one per tick, and one frame more in which the
// editor sees the last of them.
inline void Drain(gameharness::gameHarness& game)
{
    for (int i = 0; i < 32 && game.PendingInput() > 0; ++i)
        game.Tick();
    game.Tick();
}

inline std::string Read(const std::string& path)
{
    return testsupport::ReadText(path);
}

// The index of the entity in the editor's active list, or -1.
inline int ActiveIndex(const levelEditorSystem& editor, const std::string& name)
{
    const std::vector<entity*> active = editor.GetActiveEntities();
    for (size_t i = 0; i < active.size(); ++i)
        if (active[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

// A component that only the probe panel edits.
struct probeComponent : component
{
    float value = 1.0f;
    std::shared_ptr<component> Clone() const override { return std::make_shared<probeComponent>(*this); }
};
inline const char* const probeKey = "ct_editorProbe";

// Sets the value it was told to in the next frame it is drawn, and reports that change.
struct probePanel : objPropertiesGenerator
{
    std::optional<float> next;
    bool Generate(std::shared_ptr<component> c) override
    {
        auto* probe = dynamic_cast<probeComponent*>(c.get());
        if (!probe || !next)
            return false;
        const bool changed = probe->value != *next;
        probe->value = *next;
        next.reset();
        return changed;
    }
};

// The one probe panel of the test program, registered on first use.
inline probePanel& Probe()
{
    static const std::shared_ptr<probePanel> panel = []
    {
        auto p = std::make_shared<probePanel>();
        objPropertiesFactory.Register(probeKey, p);
        return p;
    }();
    return *panel;
}

inline float ProbeValue(const entity& e)
{
    auto* probe = e.Get<probeComponent>(probeKey);
    return probe ? probe->value : -1.0f;
}

} // namespace editortest
