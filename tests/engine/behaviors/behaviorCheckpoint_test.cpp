// A checkpoint's first touch moves the background music on: every parameter of the
// music's first event whose name holds "Checkpoint" goes one step up, as far as its range
// goes. On a sound engine with a bank of its own (the game's data ships no banks).
#include "engine/behaviors/behaviorCheckpoint.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/entitylists.h"
#include "engine/levelloader.h"
#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace
{

using platform::audio::ParameterDescription;

// An entity in the level's list (which owns it) with a transform.
entity& Add(const std::string& name, const std::string& archetype)
{
    auto* e = new entity();
    e->name = name;
    e->archetype = archetype;
    e->SetComponent(ct::transform, std::make_shared<transform>());
    entityLists[0].push_back(e);
    return *e;
}

void Give(entity& e, int32_t type, std::shared_ptr<behavior> b)
{
    auto bundle = std::make_shared<behaviorBundle>();
    bundle->AddBehavior(type, std::move(b));
    bundle->SetInitialBehavior(type);
    e.SetComponent(ct::behaviorBundle, bundle);
}

class CheckpointMusic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        audiotest::WriteSineWav("tone.wav", 440, 0.1);
        testsupport::WriteText("music.bank", audiotest::BankText(R"("events": [
            {"path": "event:/music/a_theme",
             "parameters": [{"name": "CheckpointStage", "min": 0, "max": 2}, {"name": "intensity", "min": 0, "max": 5},
                            {"name": "lastCheckpoint", "min": 0, "max": 1}],
             "layers": [{"sound": "tone.wav", "loop": true}]},
            {"path": "event:/music/b_theme",
             "parameters": [{"name": "CheckpointStage", "min": 0, "max": 2}],
             "layers": [{"sound": "tone.wav", "loop": true}]}])"));
        system = audiotest::ManualSystem();
        audiotest::LoadBank(*system, "music.bank");

        auto music = std::make_shared<sound>();
        for (const char* path : {"event:/music/a_theme", "event:/music/b_theme"})
        {
            music->AddEvent(path, true);
            music->SetEventInstance(path, audiotest::Instance(*system, path), true);
            platform::audio::EventDescription d;
            ASSERT_EQ(system->getEvent(path, &d), platform::audio::Result::Ok);
            int count = 0;
            d.getParameterCount(&count);
            for (int i = 0; i < count; ++i)
            {
                ParameterDescription p;
                d.getParameterByIndex(i, &p);
                music->AddParameter(path, p.name, p);
            }
        }
        Add("music", "BackgroundMusic").SetComponent(ct::sound, music);
        Give(player, bt_player, std::make_shared<behaviorPlayer>());
        player.archetype = "player";
    }

    void TearDown() override { DeleteEntitiesOfSpace(0); }

    float Value(const char* path, const char* name)
    {
        float v = -1;
        FindEntityByName("music", 0)
            ->Get<sound>(ct::sound)
            ->GetEventInstance(path)
            .getParameterValue(name, &v);
        return v;
    }

    testsupport::ScopedWorkingDir dir;
    std::unique_ptr<platform::audio::System> system;
    entity player;
};

} // namespace

TEST_F(CheckpointMusic, EachFirstTouchStepsTheMusicOnUpToTheTopOfTheRange)
{
    struct touch
    {
        const char* checkpoint;
        bool withSound;
        float stage, last;
    };
    const touch touches[] = {
        {"cp1", true, 1, 1},  // both "Checkpoint" parameters of the first event step on
        {"cp1", true, 1, 1},  // the same checkpoint again: nothing
        {"cp2", true, 2, 1},  // one at its top stays there
        {"cp3", false, 2, 1}, // no sound: activated, but the music waits
        {"cp4", true, 2, 1},  // both at their top
    };
    for (const char* name : {"cp1", "cp2", "cp3", "cp4"})
    {
        entity& cp = Add(name, "checkpoint");
        Give(cp, bt_checkpoint, std::make_shared<behaviorCheckpoint>());
        if (std::string(name) != "cp3")
        {
            auto s = std::make_shared<sound>();
            s->AddEvent("event:/sfx/environment/checkpoint", false);
            cp.SetComponent(ct::sound, s);
        }
    }
    bool playerFirst = true;
    for (const touch& t : touches)
    {
        entity& cp = *FindEntityByName(t.checkpoint, 0);
        // The response takes either order of the contact.
        playerFirst ? PlayerResolveCheckpoint(player, cp) : PlayerResolveCheckpoint(cp, player);
        playerFirst = !playerFirst;
        auto* b = dynamic_cast<behaviorCheckpoint*>(
            cp.Get<behaviorBundle>(ct::behaviorBundle)->GetBehavior(bt_checkpoint).get());
        EXPECT_TRUE(b->activated) << t.checkpoint;
        if (auto* s = cp.Get<sound>(ct::sound))
            EXPECT_TRUE(s->IsPlaying("event:/sfx/environment/checkpoint")) << t.checkpoint;
        EXPECT_EQ(Value("event:/music/a_theme", "CheckpointStage"), t.stage) << t.checkpoint;
        EXPECT_EQ(Value("event:/music/a_theme", "lastCheckpoint"), t.last) << t.checkpoint;
        EXPECT_EQ(Value("event:/music/a_theme", "intensity"), 0.0f) << t.checkpoint;
        EXPECT_EQ(Value("event:/music/b_theme", "CheckpointStage"), 0.0f) << t.checkpoint;
    }
    EXPECT_EQ(behaviorPlayer::Of(player)->respawnPosition.x, 0.0f);
}
