#include "engine/input/gamepadinput.h"
#include "engine/input/keys.h"
#include "engine/windowglobals.h"
#include "tests/engine/input/inputworld.h"

#include <gtest/gtest.h>

namespace
{

class KeysTest : public ::testing::Test
{
protected:
    void SetUp() override { inputtest::ResetInputGlobals(); }
    void TearDown() override { inputtest::ResetInputGlobals(); }
};

struct flags
{
    bool wasDown, isDown, pressed, released, result;
    bool operator==(const flags&) const = default;
};
std::ostream& operator<<(std::ostream& os, const flags& f)
{
    return os << "{was " << f.wasDown << " is " << f.isDown << " pressed " << f.pressed << " released "
              << f.released << " -> " << f.result << "}";
}

flags Read(const key& k, bool result)
{
    return {k.wasDown, k.isDown, k.pressed, k.released, result};
}

} // namespace

TEST_F(KeysTest, UpdateWorksOutTheEdgesFromOneReadingToTheNext)
{
    // currentKey over successive updates, and the keyboard 'W' key's flags after each.
    struct step
    {
        int64_t current;
        flags expected;
    };
    const step steps[] = {
        {-1, {false, false, false, false, false}}, // up and staying up: nothing
        {'W', {false, true, true, false, true}},   // goes down: pressed, and Update says so
        {'W', {true, true, false, false, false}},  // held: no edge
        {'A', {true, false, false, true, true}},   // another key is current: released
        {'A', {false, false, false, false, false}},
        {'W', {false, true, true, false, true}},
        {-1, {true, false, false, true, true}}, // any key-up resets the current key
    };
    keyboardKey w;
    w.code = 'W';
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        currentKey = steps[i].current;
        const bool result = w.Update();
        EXPECT_EQ(Read(w, result), steps[i].expected) << "step " << i;
    }
}

TEST_F(KeysTest, GamepadKeysTestTheirMaskAgainstThePolledButtons)
{
    gamepadKey a;
    a.code = platform::padButton::A;
    gamepadKey either; // a key whose code holds two buttons is down for either
    either.code = platform::padButton::LeftShoulder | platform::padButton::X;

    const std::tuple<uint16_t, bool, bool> readings[] = {
        {0, false, false},
        {platform::padButton::A, true, false},
        {platform::padButton::A | platform::padButton::X, true, true},
        {platform::padButton::LeftShoulder, false, true},
        {platform::padButton::B, false, false},
    };
    for (const auto& [buttons, aDown, eitherDown] : readings)
    {
        gamepadState.gamepad.buttons = buttons;
        a.Update();
        either.Update();
        EXPECT_EQ(a.isDown, aDown) << buttons;
        EXPECT_EQ(either.isDown, eitherDown) << buttons;
    }
    // The keyboard's current key means nothing to a pad key of the same number.
    gamepadState = {};
    currentKey = platform::padButton::A;
    a.Update();
    EXPECT_FALSE(a.isDown);
}

TEST_F(KeysTest, BindingAddsKeysOfTheKindAndUpdatingWalksEveryAction)
{
    actionMap map;
    BindKey(map, 7, 'S', keyboardKind);
    BindKey(map, 7, platform::padButton::DpadDown, gamepadKind);
    BindKey(map, 7, 'X', 5); // no such kind: the action exists but gains no key
    BindKey(map, 3, 'Q', 2);
    BindKey(map, 11, platform::vk::F11, keyboardKind);

    ASSERT_EQ(map.size(), 3u);
    ASSERT_EQ(map.at(7)->keys.size(), 2u);
    EXPECT_NE(dynamic_cast<keyboardKey*>(map.at(7)->keys[0].get()), nullptr);
    EXPECT_EQ(map.at(7)->keys[0]->code, 'S');
    EXPECT_NE(dynamic_cast<gamepadKey*>(map.at(7)->keys[1].get()), nullptr);
    EXPECT_EQ(map.at(7)->keys[1]->code, platform::padButton::DpadDown);
    EXPECT_TRUE(map.at(3)->keys.empty());

    keyState direct;
    direct.AddKey('9', keyboardKind);
    direct.AddKey(1, -1);
    EXPECT_EQ(direct.keys.size(), 1u);

    currentKey = platform::vk::F11;
    gamepadState.gamepad.buttons = platform::padButton::DpadDown;
    UpdateActionMap(map);
    EXPECT_TRUE(map.at(11)->keys[0]->pressed);
    EXPECT_FALSE(map.at(7)->keys[0]->isDown);
    EXPECT_TRUE(map.at(7)->keys[1]->pressed);
    UpdateActionMap(map);
    EXPECT_TRUE(map.at(11)->keys[0]->isDown);
    EXPECT_FALSE(map.at(11)->keys[0]->pressed);
}
