#pragma once
// The eighteen button actions. They move between the menu screens and overlays, pause and
// unpause, restart or leave a level, quit, switch the display mode, step the music and
// effect volumes and play the menu sounds. Each reaches the systems it needs by name
// and does without those that are not registered. Main thread only.
#include "engine/behaviors/buttonfunctor.h"

// Nothing: the action of a button that names none.
class debugButtonFunctor : public buttonFunctor
{
public:
    void Execute() override {}
};

// To the quit prompt.
class quitButtonFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// On the main menu the first story level starts; elsewhere the game unpauses.
class resumeButtonFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// The options: an overlay while paused, a level otherwise.
class optionsButtonFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

class creditsButtonFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// The yes of the prompts: restart or leave the paused level, quit, or retry a lost level.
class confirmDestructiveActionFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// The no of the prompts: back to the pause overlay, or to the main menu.
class negateDestructiveActionFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// To the restart prompt overlay.
class restartLevelFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

class fullScreenFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

class windowedFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// The four volume steps of 0.05 within 0 to 1, each followed by the options texts.
class sfxIncreaseFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

class sfxDecreaseFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

class musicIncreaseFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

class musicDecreaseFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// Back to the pause overlay while paused, else to the main menu.
class backButtonFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// To the return-to-menu prompt overlay.
class returnMainMenuFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// From the summary screen to the story level after the one just left.
class continueFunctor : public buttonFunctor
{
public:
    void Execute() override;
};

// To the controls screen (named as the screen, without loading anything).
class howToPlayFunctor : public buttonFunctor
{
public:
    void Execute() override;
};
