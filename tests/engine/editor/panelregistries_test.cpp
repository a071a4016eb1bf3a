// The registries of editing panels and the transform panel, in ImGui frames of their own.
#include "engine/editor/panelregistries.h"
#include "engine/editor/transformpanel.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A second object to register under a key already taken; the test compares pointers and never
// draws it.
struct nullPanel : objPropertiesGenerator
{
    bool Generate(std::shared_ptr<component>) override { return false; }
};

// One ImGui frame on a context of its own, with no renderer, inside one window.
class imguiFrame
{
public:
    imguiFrame()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(640, 480);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~imguiFrame() { ImGui::DestroyContext(); }
    // Draws exactly one frame with the header forced open or closed, so no click is needed and the
    // answer belongs to that single call.
    template <typename F> void Run(F&& draw, bool headerOpen)
    {
        ImGui::NewFrame();
        ImGui::Begin("Selected Entity");
        // A header keeps its open flag in the window's storage under the id of its label. Both
        // calls work on the current window, so this must come after Begin and before the drawing.
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Transform "), headerOpen ? 1 : 0);
        draw();
        ImGui::End();
        ImGui::Render();
    }
};
} // namespace

TEST(PanelRegistriesTest, NamesAreListedInByteOrderAndLookupsAddNothing)
{
    const std::vector<std::string> names = ListComponentPanelNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "ct_transform"), names.end());
    for (const char* none : {"ct_mailbox", "ct_animationSfx", "ct_nothing"})
        EXPECT_FALSE(HasComponentPanel(none)) << none;
    // Compared again after the failed lookups: a lookup that inserted its key would make the list
    // longer.
    EXPECT_EQ(ListComponentPanelNames(), names);
}

TEST(PanelRegistriesTest, TheFirstRegistrationOfAKeyStays)
{
    // Copying the shared pointer keeps the first panel alive and comparable even if the
    // registration below were to replace the entry.
    const std::shared_ptr<objPropertiesGenerator> first = *objPropertiesFactory.Find("ct_transform");
    objPropertiesFactory.Register("ct_transform", std::make_shared<nullPanel>());
    EXPECT_EQ(*objPropertiesFactory.Find("ct_transform"), first);
    EXPECT_NE(dynamic_cast<transformPropertiesGenerator*>(first.get()), nullptr);
}

TEST(TransformPanelTest, OnlyAChangeOfPlacementCounts)
{
    imguiFrame frame;
    transformPropertiesGenerator panel;
    auto t = std::make_shared<transform>();
    t->rotation = 1.5707964f;
    t->position = {1, 2, 3, 4};
    // A closed header must leave the component alone, while an open one sets dirty yet still
    // reports no change, in World and Screen coordinates alike.
    struct
    {
        bool open;
        int coordSystem;
    } cases[] = {
        {false, coordinateSystem::World}, {true, coordinateSystem::World}, {true, coordinateSystem::Screen}};
    for (const auto& c : cases)
    {
        t->coordSystem = c.coordSystem;
        t->dirty = false;
        // Starts as true, so the check fails if the panel is never called or its answer is lost.
        bool changed = true;
        frame.Run([&] { changed = panel.Generate(t); }, c.open);
        EXPECT_FALSE(changed);
        EXPECT_EQ(t->dirty, c.open) << "an open panel rebuilds the placement";
        // Through degrees and back, the rotation keeps its value.
        EXPECT_EQ(t->rotation, 1.5707964f);
        EXPECT_EQ(t->coordSystem, c.coordSystem);
    }
}
