#pragma once
// Stand-in for the level editor, registered only with --editor: every entity, every loop
// iteration, paused with the game. F5 while Running asks for the game list; each frame it
// runs counts as drawn, so the main loop presents it.
#include "engine/entitysystem.h"

class levelEditorSystem : public entitySystem
{
public:
    levelEditorSystem();

    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    void PostUpdate() override;
};
