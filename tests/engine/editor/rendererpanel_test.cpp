// The renderer panel: its passes added, removed, retyped and switched, and its mesh, by
// scripted clicks in ImGui frames.
#include "engine/component/renderer/renderer.h"
#include "engine/editor/rendererpanel.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/samplerstatefactory.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
const char* const scope = "renderer panel";

// The driver finds a widget by a path of ID parts. The widgets below the header sit under the
// scope name, while the header itself is clicked in Open by its bare label.
std::vector<imguitest::idPart> InPanel(const std::string& label)
{
    return {std::string(scope), label};
}

// Reduces the pass map to its type numbers, so a test can compare which passes exist without
// looking at the handlers. An empty map gives an empty set.
std::set<int> Types(const renderer& r)
{
    std::set<int> types;
    for (const auto& entry : r.shaders)
        types.insert(static_cast<int>(entry.first));
    return types;
}

struct rendererUnderTest
{
    // The body runs after the members are built, so r already exists here. The factories are
    // shared by the whole process and are filled only while empty, so later fixtures reuse the
    // same entries.
    explicit rendererUnderTest(const std::set<int>& types, std::string prefix = "Entity ")
        : prefix(std::move(prefix))
    {
        if (blendStateFactory.hueBlendModeNames.empty())
            blendStateFactory.Init();
        if (samplerStateFactory.Entries().empty())
            samplerStateFactory.Init();
        // Clearing first leaves exactly the requested types, whatever a new renderer holds by
        // itself.
        r->shaders.clear();
        for (int type : types)
            r->shaders[static_cast<ShadingType>(type)] = MakeDefaultHandler(static_cast<ShadingType>(type));
    }

    std::string prefix;
    std::shared_ptr<renderer> r = std::make_shared<renderer>();
    // One answer per drawn frame, in order, from the construction of the fixture on.
    std::vector<bool> answers;
    // The callback reads prefix, r and answers through this, so they are declared before the
    // driver and outlive it.
    imguitest::driver ui{[this] { answers.push_back(DrawRendererProperties(*r, prefix)); }};

    bool Open() { return ui.Click(prefix + "Renderer"); }
    bool AnyChange() const { return std::find(answers.begin(), answers.end(), true) != answers.end(); }
};
} // namespace

TEST(RendererPanelTest, AClosedPanelChangesNothingAndAnOpenOneReportsOnlyEdits)
{
    rendererUnderTest p({0, 1});
    p.ui.Frame(2);
    EXPECT_FALSE(p.AnyChange());
    EXPECT_FALSE(p.ui.Shows(InPanel("Entity Add")));
    ASSERT_TRUE(p.Open());
    p.ui.Frame(2);
    EXPECT_FALSE(p.AnyChange()) << "drawing alone is no edit";
    // The number at the end of a label is the pass type, so On1 switches the texture pass and must
    // leave the colour pass, type 0, enabled.
    ASSERT_TRUE(p.ui.Click(InPanel("Entity On1")));
    EXPECT_FALSE(p.r->shaders.at(ShadingType::Texture)->enabled);
    EXPECT_TRUE(p.r->shaders.at(ShadingType::Color)->enabled);
    EXPECT_TRUE(p.AnyChange());
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(RendererPanelTest, RemovingAPassTakesTheFieldLinesWithTheMagnetOnly)
{
    // Field lines (3) read the magnet pass (2), so removing 2 from {0, 2, 3} leaves only {0},
    // while removing 3 leaves {0, 2}. The last case empties the renderer.
    struct
    {
        std::set<int> before;
        const char* button;
        std::set<int> after;
    } cases[] = {
        {{0, 2, 3}, "Entity Remove2", {0}},
        {{0, 2, 3}, "Entity Remove3", {0, 2}},
        {{1}, "Entity Remove1", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        rendererUnderTest p(c.before);
        ASSERT_TRUE(p.Open());
        ASSERT_TRUE(p.ui.Click(InPanel(c.button)));
        EXPECT_EQ(Types(*p.r), c.after);
        EXPECT_TRUE(p.AnyChange());
    }
}

TEST(RendererPanelTest, AddFillsTheFirstMissingType)
{
    // The lowest free number is filled: {0, 1, 3} gains 2, and {1, 2} gains 0 rather than 3. With
    // all eight types present there is nothing to add.
    struct
    {
        std::set<int> before;
        std::set<int> after;
    } cases[] = {
        {{0, 1, 3}, {0, 1, 2, 3}},
        {{}, {0}},
        {{1, 2}, {0, 1, 2}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases)
    {
        rendererUnderTest p(c.before);
        ASSERT_TRUE(p.Open());
        ASSERT_TRUE(p.ui.Click(InPanel("Entity Add")));
        EXPECT_EQ(Types(*p.r), c.after) << c.before.size() << " passes before";
        // In the full case before equals after, so the click must also report no edit.
        EXPECT_EQ(p.AnyChange(), c.before != c.after);
        EXPECT_FALSE(p.ui.Asserted());
    }
}

TEST(RendererPanelTest, ANewTypeReplacesThePassWithADefaultOne)
{
    rendererUnderTest p({0, 1});
    // The value 5 marks the old colour pass. Retyping the texture pass to Color lands on that same
    // key, and a draw order of 0 afterwards proves that a default handler took its place.
    p.r->shaders.at(ShadingType::Color)->drawOrder = 5;
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.ui.Pick(InPanel("1"), 0, "Color"));
    EXPECT_EQ(Types(*p.r), (std::set<int>{0}));
    EXPECT_EQ(p.r->shaders.at(ShadingType::Color)->drawOrder, 0);

    // Field lines bring the magnet pass they read.
    ASSERT_TRUE(p.ui.Pick(InPanel("0"), 3, "MagFieldLines"));
    EXPECT_EQ(Types(*p.r), (std::set<int>{2, 3}));
    const auto reloaded = imguitest::SaveAndReload(p.r, "ct_renderer");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Types(*reloaded), (std::set<int>{2, 3}));
}

TEST(RendererPanelTest, TheMeshIsWrittenOnlyWhenPicked)
{
    // The mesh registry outlives a test, so a name is registered only if it is absent. Only the
    // names matter here, so no mesh stands behind them.
    for (const char* name : {"editorTestMeshA", "editorTestMeshB"})
        if (!meshFactory.Find(name))
            meshFactory.Register(name, nullptr);
    const std::vector<std::string> meshes = []
    {
        std::vector<std::string> names;
        for (const auto& entry : meshFactory.Entries())
            names.push_back(entry.first);
        return names;
    }();
    // The combo row is worked out from the registry's own order, since other registered meshes can
    // shift it.
    const int b =
        static_cast<int>(std::find(meshes.begin(), meshes.end(), "editorTestMeshB") - meshes.begin());

    rendererUnderTest p({0}, "Emitter ");
    // A name the registry doesn't know must survive drawing, as a combo that fell back to its
    // first row would overwrite the stored mesh without any click.
    p.r->meshID = "noSuchMesh";
    ASSERT_TRUE(p.Open());
    p.ui.Frame(2);
    EXPECT_EQ(p.r->meshID, "noSuchMesh");
    ASSERT_TRUE(p.ui.Pick(InPanel("Emitter Mesh"), b, "editorTestMeshB"));
    EXPECT_EQ(p.r->meshID, "editorTestMeshB");
    const auto reloaded = imguitest::SaveAndReload(p.r, "ct_renderer");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->meshID, "editorTestMeshB");
}
