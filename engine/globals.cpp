/*
 * Holds the process-wide flags and two hooks, one for the manager's state and one for the editor
 * option, each with a default until installed.
 */
#include "engine/globals.h"

bool isPaused = false;
int currentSpace = 0;
bool frameRendered = false;

namespace
{
const std::atomic<managerState>* stateSource = nullptr;

std::function<bool()>& EditorQuery()
{
    // Built on first use, so it can be set even during static initialisation.
    static std::function<bool()> query;
    return query;
}
} // namespace

managerState CurrentManagerState()
{
    return stateSource ? stateSource->load() : managerState::Running;
}

void SetManagerStateSource(const std::atomic<managerState>* state)
{
    stateSource = state;
}

bool EditorOptionSet()
{
    const auto& query = EditorQuery();
    return query && query();
}

void SetEditorOptionQuery(std::function<bool()> query)
{
    EditorQuery() = std::move(query);
}
