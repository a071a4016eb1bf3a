/*
 * Checks how the animation component starts, advances, edits, compares and copies runs of cells
 * from a sprite sheet. Most tests build a fresh component with Playing, change it or call one
 * operation, and compare the five playback fields through ExpectState. Where an operation may
 * complain, a TraceCapture collects the reports so that their text, level and category can be
 * checked too. Tests with many cases walk a table of rows, whose label is printed with a failure.
 */
#include "engine/component/animation/animation.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using animtest::TraceCapture;

namespace
{
// Eight cells and three runs: "walk" 2..4 looping, "jump" 1..4 once, "idle" 5..5.
std::vector<animationFrame> EightCells()
{
    // Every cell differs, so a test can tell which one it got: x is ten times the index and h is
    // 20 plus it. Cell 3 therefore has x 30 and h 23.
    std::vector<animationFrame> cells;
    for (int32_t i = 0; i < 8; ++i)
        cells.push_back({i * 10, i, 10, 20 + i});
    return cells;
}

// Each entry gives first cell, last cell, duration and loop flag. The duration covers the whole
// run, not one cell.
animationSet ThreeRuns()
{
    return {{"walk", {2, 4, 0.5f, true}}, {"jump", {1, 4, 0.3f, false}}, {"idle", {5, 5, 1.0f, true}}};
}

// The given name becomes both the starting and the current run, which matters to the removal and
// comparison tests.
animation Playing(const std::string& name)
{
    return animation(name, EightCells(), 80, 40, "sheet.json", ThreeRuns());
}

// The part of the component that changes during playback. Rows fill it by position, so the field
// order must stay as it is.
struct playback
{
    uint32_t frame;
    float timer;
    bool playing;
    bool finished;
    std::string current;
};

playback StateOf(const animation& a)
{
    return {a.currentFrame, a.frameTimer, a.playing, a.finished, a.currentAnimation};
}

// Uses EXPECT rather than ASSERT, so one failing field does not hide the others. The timer is
// compared with a tolerance for rounding.
void ExpectState(const animation& a, const playback& p, const std::string& what)
{
    EXPECT_EQ(a.currentFrame, p.frame) << what;
    EXPECT_FLOAT_EQ(a.frameTimer, p.timer) << what;
    EXPECT_EQ(a.playing, p.playing) << what;
    EXPECT_EQ(a.finished, p.finished) << what;
    EXPECT_EQ(a.currentAnimation, p.current) << what;
}
} // namespace

// The default state is the reverse of a constructed one: even a component built with an unknown
// run name counts as playing and not finished.
TEST(AnimationComponent, TheEmptyComponentIsFinishedAndNotPlaying)
{
    animation a;
    ExpectState(a, {0, 0.0f, false, true, ""}, "empty");
    EXPECT_TRUE(a.frames.empty());
    EXPECT_TRUE(a.set.empty());
    EXPECT_EQ(a.GetFrame(0).w, 0) << "no frames gives a zero cell, never a read past the array";
}

TEST(AnimationComponent, ConstructionStartsTheNamedRun)
{
    struct row
    {
        const char* what;
        std::string start;
        animationSet set;
        playback expected;
        std::vector<std::string> reports;
    };
    // The first timer is the duration divided by last minus first cell: 0.3 / (7 - 4) = 0.1. A
    // one-cell run would divide by zero and gets 0 instead. The subtraction is unsigned, so a run
    // 5..2 wraps from -3 to 4294967293 and the timer becomes tiny but stays positive. A name
    // missing from the set is reported, yet it remains the current name, with frame 0 and timer 0.
    const row rows[] = {
        {"a run 4..7 of 0.3 s", "run", {{"run", {4, 7, 0.3f, false}}}, {4, 0.1f, true, false, "run"}, {}},
        {"a run of one cell", "run", {{"run", {3, 3, 2.0f, true}}}, {3, 0.0f, true, false, "run"}, {}},
        {"a run ending before its start",
         "run",
         {{"run", {5, 2, 1.0f, false}}},
         {5, 1.0f / 4294967293.0f, true, false, "run"},
         {}},
        {"no name", "", {{"run", {4, 7, 0.3f, false}}}, {0, 0.0f, true, false, ""}, {}},
        {"a name the set lacks",
         "fly",
         {{"run", {4, 7, 0.3f, false}}},
         {0, 0.0f, true, false, "fly"},
         {"Error creating the animation set for fly"}},
    };
    for (const row& r : rows)
    {
        // The capture must exist before the component, because the report comes from the
        // constructor.
        TraceCapture trace;
        animation a(r.start, EightCells(), 80, 40, "s", r.set);
        ExpectState(a, r.expected, r.what);
        EXPECT_EQ(a.startingAnimation, r.start) << r.what;
        EXPECT_EQ(trace.Texts(), r.reports) << r.what;
        for (const auto& rep : trace.reports)
        {
            EXPECT_EQ(rep.level, 0) << r.what;
            EXPECT_EQ(rep.category, "Animation") << r.what;
        }
    }
}

TEST(AnimationComponent, AdvancingLoopsOrFinishes)
{
    struct row
    {
        const char* what;
        const char* run;
        uint32_t from;
        playback expected;
    };
    // Only a step past the last cell wraps or stops. In "walk" (2..4), 3 goes to 4, but 4 goes
    // back to 2. In "jump" (1..4), 4 stays at 4, playing turns false and finished turns true. For
    // the one-cell "idle", wrapping lands on cell 5 again.
    const row rows[] = {
        {"inside a looping run", "walk", 2, {3, 0.0f, true, false, "walk"}},
        {"onto the last cell", "walk", 3, {4, 0.0f, true, false, "walk"}},
        {"past the end of a looping run", "walk", 4, {2, 0.0f, true, false, "walk"}},
        {"past the end of a single run", "jump", 4, {4, 0.0f, false, true, "jump"}},
        {"a looping single cell", "idle", 5, {5, 0.0f, true, false, "idle"}},
        // Compared unsigned: a frame beyond the end counts as past it.
        {"from beyond the end", "jump", 6, {4, 0.0f, false, true, "jump"}},
    };
    for (const row& r : rows)
    {
        animation a = Playing(r.run);
        // Construction leaves time in the timer, 0.5 / 2 = 0.25 for "walk". Starting from 0 lets
        // the expected 0 show that ++ does not refill it.
        a.frameTimer = 0.0f;
        a.currentFrame = r.from;
        ++a;
        ExpectState(a, r.expected, r.what);
    }
}

TEST(AnimationComponent, SetAnimationRestartsAlsoAFinishedRun)
{
    TraceCapture trace;
    animation a = Playing("jump");
    // Standing on the last cell of a run that does not loop, one step is enough to finish it.
    a.currentFrame = 4;
    ++a;
    ASSERT_TRUE(a.finished);
    // A leftover value, so that the reset is visible. SetAnimation sets the timer to 0, whereas
    // the constructor would give "walk" 0.25.
    a.frameTimer = 0.7f;
    a.SetAnimation("walk");
    ExpectState(a, {2, 0.0f, true, false, "walk"}, "restarted");
    a.SetAnimation("jump");
    ExpectState(a, {1, 0.0f, true, false, "jump"}, "switched");
    EXPECT_TRUE(trace.reports.empty());
}

// Every operation with a missing entry or a bad argument, its report and its result.
TEST(AnimationComponent, OperationsWithoutACurrentEntryOrOutOfRange)
{
    struct row
    {
        const char* what;
        std::string current; // "" leaves the component playing "walk"
        std::function<void(animation&)> op;
        std::vector<std::string> reports;
        // May be null when the reports, and any expectation inside the operation, are all there is
        // to test.
        std::function<bool(const animation&)> check;
    };
    const playback walking{2, 0.0f, true, false, "walk"};
    // Passes when the operation left the frame, the flags, the number of entries and the range of
    // "walk" as they were. The timer and the current name are not part of this check.
    auto unchanged = [walking](const animation& a)
    {
        playback p = StateOf(a);
        return p.frame == walking.frame && p.playing && !p.finished && a.set.size() == 3 &&
               a.set.at("walk").startingFrame == 2 && a.set.at("walk").endFrame == 4;
    };
    // "gone" is a name the set lacks, so looking up the current entry fails: getters then report
    // and return 0, and setters leave "walk" alone. There are eight cells, which makes 8 the first
    // index out of range. SetStartingFrame(1) reports the missing entry while SetStartingFrame(8)
    // stays silent, so the range is tested before the lookup. The looping accessors and
    // SetFrameDuration give no report even when the entry is missing.
    const row rows[] = {
        {"SetAnimation of an unknown name",
         "",
         [](animation& a) { a.SetAnimation("fly"); },
         {"fly animation was not found as part of the animation set."},
         unchanged},
        {"++ without an entry",
         "gone",
         [](animation& a) { ++a; },
         {"Active Animation was not found in operator++."},
         [](const animation& a) { return a.currentFrame == 2 && a.playing; }},
        {"GetStartingFrame",
         "gone",
         [](animation& a) { EXPECT_EQ(a.GetStartingFrame(), 0u); },
         {"Active Animation was not found in GetStartingFrame."},
         nullptr},
        {"GetEndingFrame",
         "gone",
         [](animation& a) { EXPECT_EQ(a.GetEndingFrame(), 0u); },
         {"Active Animation was not found in GetEndingFrame."},
         nullptr},
        {"GetFrameDuration",
         "gone",
         [](animation& a) { EXPECT_EQ(a.GetFrameDuration(), 0.0f); },
         {"Active Animation was not found in GetFrameDuration."},
         nullptr},
        {"SetStartingFrame",
         "gone",
         [](animation& a) { a.SetStartingFrame(1); },
         {"Active Animation was not found in SetStartingFrame."},
         [](const animation& a) { return a.set.at("walk").startingFrame == 2; }},
        {"SetEndingFrame",
         "gone",
         [](animation& a) { a.SetEndingFrame(1); },
         {"Active Animation was not found in SetEndingFrame."},
         [](const animation& a) { return a.set.at("walk").endFrame == 4; }},
        {"SetStartingFrame past the cells is silent",
         "gone",
         [](animation& a) { a.SetStartingFrame(8); },
         {},
         nullptr},
        {"SetStartingFrame past the cells", "", [](animation& a) { a.SetStartingFrame(8); }, {}, unchanged},
        {"SetEndingFrame past the cells", "", [](animation& a) { a.SetEndingFrame(9); }, {}, unchanged},
        {"SetCurrentFrame past the cells", "", [](animation& a) { a.SetCurrentFrame(8); }, {}, unchanged},
        {"SetCurrentAnimationName of an unknown name",
         "",
         [](animation& a) { a.SetCurrentAnimationName("fly"); },
         {"That animation is not a valid animation for this entity."},
         unchanged},
        {"IsAnimationLooping is silently false",
         "gone",
         [](animation& a) { EXPECT_FALSE(a.IsAnimationLooping()); },
         {},
         nullptr},
        {"SetIsAnimationLooping is silent",
         "gone",
         [](animation& a) { a.SetIsAnimationLooping(false); },
         {},
         [](const animation& a) { return a.set.at("walk").isLooping; }},
        {"SetFrameDuration is silent",
         "gone",
         [](animation& a) { a.SetFrameDuration(9.0f); },
         {},
         [](const animation& a) { return a.set.at("walk").frameDuration == 0.5f; }},
        {"AddAnimation keeps an existing entry",
         "",
         [](animation& a) {
             // The range 0..1 differs from the stored 2..4, so an overwrite would fail the check.
             a.AddAnimation("walk", {0, 1, 2.0f, false});
         },
         {},
         unchanged},
        {"RemoveAnimation of an unknown name",
         "",
         [](animation& a) { a.RemoveAnimation("fly"); },
         {},
         unchanged},
    };
    for (const row& r : rows)
    {
        animation a = Playing("walk");
        // Written straight to the field, because SetCurrentAnimationName refuses a name that is
        // not in the set.
        if (!r.current.empty())
            a.currentAnimation = r.current;
        // Starts after construction, so only the reports of the operation itself are compared.
        TraceCapture trace;
        r.op(a);
        EXPECT_EQ(trace.Texts(), r.reports) << r.what;
        for (const auto& rep : trace.reports)
        {
            EXPECT_EQ(rep.level, 0) << r.what;
            EXPECT_EQ(rep.category, "Animation") << r.what;
        }
        // An empty std::function tests as false, and calling one would throw.
        if (r.check)
        {
            EXPECT_TRUE(r.check(a)) << r.what;
        }
    }
}

TEST(AnimationComponent, OperationsOnTheCurrentEntry)
{
    TraceCapture trace;
    animation a = Playing("jump");
    EXPECT_EQ(a.GetStartingFrame(), 1u);
    EXPECT_EQ(a.GetEndingFrame(), 4u);
    EXPECT_FLOAT_EQ(a.GetFrameDuration(), 0.3f);
    EXPECT_FALSE(a.IsAnimationLooping());

    // 0 and 7 are the outermost valid cells. The setters write to the entry of the current run,
    // which is read back from the set below.
    a.SetStartingFrame(0);
    a.SetEndingFrame(7);
    a.SetIsAnimationLooping(true);
    a.SetFrameDuration(2.5f);
    const animationData& d = a.set.at("jump");
    EXPECT_EQ(d.startingFrame, 0u);
    EXPECT_EQ(d.endFrame, 7u);
    EXPECT_TRUE(d.isLooping);
    EXPECT_EQ(d.frameDuration, 2.5f);

    // Cell 7 lies outside both the original "jump" and "walk". The setter checks against the cells
    // of the sheet, not against the range of a run.
    a.SetCurrentFrame(7);
    EXPECT_EQ(a.currentFrame, 7u);
    a.frameTimer = 0.25f;
    // Unlike SetAnimation, this keeps frame 7 and timer 0.25, although "walk" covers only 2..4.
    a.SetCurrentAnimationName("walk");
    ExpectState(a, {7, 0.25f, true, false, "walk"}, "the name alone switches");

    a.AddAnimation("crouch", {6, 7, 0.2f, false});
    EXPECT_EQ(a.set.size(), 4u);
    EXPECT_TRUE(trace.reports.empty());
}

// An index outside 0..7, negative ones included, gives cell 7 with x 70. Only a component without
// cells returns the zero cell instead.
TEST(AnimationComponent, GetFrameMapsEveryOtherIndexToTheLastCell)
{
    const animation a = Playing("walk");
    struct row
    {
        int32_t index;
        int32_t x;
    } rows[] = {{0, 0}, {3, 30}, {7, 70}, {8, 70}, {-1, 70}, {std::numeric_limits<int32_t>::min(), 70}};
    for (const auto& r : rows)
        EXPECT_EQ(a.GetFrame(r.index).x, r.x) << r.index;
    EXPECT_EQ(a.GetFrame(3).h, 23);
}

TEST(AnimationComponent, RemovingTheCurrentOrStartingRun)
{
    // Here "walk" is both the starting and the current run, so removing it resets both names,
    // while the frame and flags stay as they were.
    animation a = Playing("walk");
    a.currentFrame = 3;
    a.RemoveAnimation("walk");
    EXPECT_EQ(a.currentAnimation, "none");
    EXPECT_EQ(a.startingAnimation, "");
    ExpectState(a, {3, a.frameTimer, true, false, "none"}, "playback stays");
    EXPECT_EQ(a.set.count("walk"), 0u);

    // Now "walk" is only the starting run. Its removal clears that name and leaves the current
    // "jump" alone.
    animation b = Playing("walk");
    b.SetAnimation("jump");
    b.RemoveAnimation("walk");
    EXPECT_EQ(b.currentAnimation, "jump");
    EXPECT_EQ(b.startingAnimation, "");
}

TEST(AnimationComponent, InequalityIgnoresThePlaybackState)
{
    const animation base = Playing("walk");
    struct row
    {
        const char* what;
        std::function<void(animation&)> change;
        bool differs;
    };
    const row rows[] = {
        {"nothing", [](animation&) {}, false},
        {"frame, timer and flags",
         [](animation& a)
         {
             // All four fields are playback state, so two components at different points of the
             // same run still compare as equal.
             a.currentFrame = 6;
             a.frameTimer = 9;
             a.playing = false;
             a.finished = true;
         },
         false},
        {"current run", [](animation& a) { a.currentAnimation = "jump"; }, true},
        {"starting run", [](animation& a) { a.startingAnimation = "jump"; }, true},
        {"a cell", [](animation& a) { a.frames[5].h += 1; }, true},
        {"one cell fewer", [](animation& a) { a.frames.pop_back(); }, true},
        {"sheet width", [](animation& a) { a.sheetWidth = 81; }, true},
        {"sheet height", [](animation& a) { a.sheetHeight = 41; }, true},
        {"sheet file", [](animation& a) { a.animationJSONFile = "other"; }, true},
        {"an entry's duration", [](animation& a) { a.set["idle"].frameDuration = 1.5f; }, true},
        {"an entry's loop flag", [](animation& a) { a.set["jump"].isLooping = true; }, true},
        {"an entry's end", [](animation& a) { a.set["jump"].endFrame = 3; }, true},
        {"an extra entry", [](animation& a) { a.set["zzz"] = {}; }, true},
        {"a renamed entry",
         [](animation& a)
         {
             // The number of entries and their data stay the same, so only comparing the names can
             // find this change. The copy must come before the erase, since indexing an erased
             // name would create a default entry.
             a.set["jumq"] = a.set["jump"];
             a.set.erase("jump");
         },
         true},
    };
    for (const row& r : rows)
    {
        animation other = base;
        r.change(other);
        // Compared both ways round, so the result must not depend on which side was changed.
        EXPECT_EQ(other != base, r.differs) << r.what;
        EXPECT_EQ(base != other, r.differs) << r.what;
    }

    animationSet withNaN = ThreeRuns();
    withNaN["walk"].frameDuration = std::nanf("");
    // The same object stands on both sides, so a shortcut that compares addresses first would fail
    // here.
    EXPECT_FALSE(AnimationSetsEqual(withNaN, withNaN)) << "a NaN duration equals nothing, not even itself";
    EXPECT_TRUE(AnimationSetsEqual(ThreeRuns(), ThreeRuns()));
}

TEST(AnimationComponent, CloneCopiesEverythingIncludingPlayback)
{
    animation a = Playing("jump");
    // Frame 3 and timer 0.042 differ from the 1 and 0.1 of a freshly built "jump", so a clone that
    // restarted the run would be noticed.
    a.currentFrame = 3;
    a.frameTimer = 0.042f;
    auto copy = std::dynamic_pointer_cast<animation>(a.Clone());
    ASSERT_NE(copy, nullptr);
    // Playback needs its own check, because the inequality below ignores it.
    ExpectState(*copy, StateOf(a), "clone");
    EXPECT_FALSE(*copy != a);
    // Changing the last cell from 4 to 2 in the copy must not reach the original, as it would if
    // both shared one set.
    copy->set["jump"].endFrame = 2;
    EXPECT_EQ(a.set.at("jump").endFrame, 4u) << "the clone owns its own set";
}
