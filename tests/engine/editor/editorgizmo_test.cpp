// Picking by mesh shape and the move gizmo, on the headless editor with scripted mouse
// and key messages.
#include "engine/editor/editorgizmo.h"
#include "engine/editor/imguibinding.h"
#include "engine/graphics/camera.h"
#include "engine/windowglobals.h"
#include "tests/engine/editor/editortestsupport.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace editortest;

namespace
{
// An entity with a transform and a renderer of that mesh.
std::string DrawnJson(const std::string& name, float x, float y, float z,
                      const std::string& mesh = "unitSquare", int coordSystem = 0, float sx = 1, float sy = 1)
{
    // std::to_string writes a fixed six decimals, so 0.3 becomes 0.300000, which JSON accepts as a
    // number.
    const auto n = [](float v) { return std::to_string(v); };
    return R"({"name": ")" + name + R"(", "archetype": "", "ct_transform": {"pos": {"x": )" + n(x) +
           R"(, "y": )" + n(y) + R"(, "z": )" + n(z) + R"(, "w": 0}, "scl": {"x": )" + n(sx) + R"(, "y": )" +
           n(sy) + R"(, "z": 1, "w": 1}, "rot": 0, "coordSystem": )" + std::to_string(coordSystem) +
           R"(}, "ct_renderer": {"meshID": ")" + mesh + R"("}})";
}

// The client pixel of a point in normalized device coordinates.
vector4 Pixel(float a, float b)
{
    // Maps -1..1 onto the client area and flips the vertical axis, since pixels count downwards.
    // The point (0, 0) gives half the width and half the height, and (-1, 1) gives pixel (0, 0).
    return {(a + 1.0f) * 0.5f * static_cast<float>(clientSize.width),
            (1.0f - b) * 0.5f * static_cast<float>(clientSize.height), 0, 0};
}

// The tests write their entity files first and then call Load. Mouse helpers take pixels, usually
// from Pixel, and drain the queued input before they return.
struct EditorGizmoTest : ::testing::Test
{
    gameharness::gameHarness game{EditorOptions()};

    levelEditorSystem& Editor() { return game.Editor(); }
    // An absent name gives a negative index, which the cast turns into a huge value that matches
    // no selected entry.
    uint32_t Index(const std::string& name) { return static_cast<uint32_t>(ActiveIndex(Editor(), name)); }
    transform& T(const std::string& name) { return *game.Get<transform>(name, "ct_transform"); }
    void Load()
    {
        // The grab state below lives outside the harness, so it is cleared by hand. A grab left by
        // an earlier load or test would otherwise carry over.
        game.LoadLevel("Level", 1);
        gizmoGrabbed = false;
        grabOffset = {0, 0, 0, 0};
    }
    void MoveTo(const vector4& pixel)
    {
        // The cast drops the fraction, so the cursor can lie up to a pixel away from the requested
        // point.
        game.MouseMove(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        Drain(game);
    }
    void Press(const vector4& pixel)
    {
        // The move is queued ahead of the button, so that the press is handled at the new
        // position.
        game.MouseMove(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        game.MouseButton(0, true);
        Drain(game);
    }
    void Release()
    {
        game.MouseButton(0, false);
        Drain(game);
    }
    // The world displacement of the cursor between two pixels on the plane z = 0.
    static vector4 WorldShift(vector4 from, vector4 to)
    {
        // The shift is measured at depth 0, so it matches entities whose z is 0.
        const vector4 plane{0, 0, 0, 0};
        // Flooring repeats the integer cast made by the mouse helpers. Without it, the expected
        // shift would differ from the real one by a fraction of a pixel.
        from = {std::floor(from.x), std::floor(from.y), 0, 0};
        to = {std::floor(to.x), std::floor(to.y), 0, 0};
        const vector4 a = ScreenToWorld(from, plane);
        const vector4 b = ScreenToWorld(to, plane);
        return b - a;
    }
};
} // namespace

TEST_F(EditorGizmoTest, OverlappingEntitiesAreCycledNearestFirst)
{
    // A, B and C overlap at the centre at depths 0, -1 and 1, while "far" lies well to the side
    // and is never expected from a pick.
    game.Write("GameData/Levels/Level/a.json", DrawnJson("A", 0, 0, 0));
    game.Write("GameData/Levels/Level/b.json", DrawnJson("B", 0, 0, -1));
    game.Write("GameData/Levels/Level/c.json", DrawnJson("C", 0, 0, 1));
    game.Write("GameData/Levels/Level/far.json", DrawnJson("far", 40, 0, 0));
    Load();
    levelEditorSystem& editor = Editor();
    const vector4 centre = Pixel(0, 0);
    // Depth decides just the first pick, which takes B at -1. The later ones step on from the
    // current selection as C, A and back to B, which is not depth order.
    for (const char* expected : {"B", "C", "A", "B"})
    {
        editor.PickEntity(centre, false);
        ASSERT_EQ(editor.selection.size(), 1u);
        EXPECT_EQ(editor.selection[0], Index(expected)) << expected;
    }
    // The selection is B at this point and B is again the nearest, so the additive pick leaves it
    // in the list twice.
    editor.PickEntity(centre, true);
    EXPECT_EQ(editor.selection, (std::vector<uint32_t>{Index("B"), Index("B")})) << "additive appends again";

    // The first entry is the primary one. "far" is not under the cursor, so the cycle does not
    // continue from A and the pick starts again at the nearest.
    editor.selection = {Index("far"), Index("A")};
    editor.PickEntity(centre, false);
    EXPECT_EQ(editor.selection, std::vector<uint32_t>{Index("B")})
        << "a primary not hit gives way to the nearest";

    editor.PickEntity(Pixel(0.9f, 0.9f), false);
    EXPECT_EQ(editor.selection, std::vector<uint32_t>{Index("B")}) << "no hit keeps the selection";

    // A real double-click at the centre, with Ctrl held: the nearest is added.
    game.KeyDown(vk::control);
    // Both clicks are queued before the drain, so they arrive close enough together to count as a
    // double-click.
    for (int i = 0; i < 2; ++i)
    {
        game.MouseMove(static_cast<int>(centre.x), static_cast<int>(centre.y));
        game.MouseButton(0, true);
        game.MouseButton(0, false);
    }
    Drain(game);
    game.KeyUp(vk::control);
    Drain(game);
    // The selection held B before the double-click, and the additive pick appended B once more.
    EXPECT_EQ(editor.selection, (std::vector<uint32_t>{Index("B"), Index("B")}));
}

TEST_F(EditorGizmoTest, EachMeshIsHitByItsOwnShape)
{
    // One row is an entity file, a cursor point in normalized device coordinates and whether the
    // pick should hit.
    struct pick
    {
        const char* what;
        std::string json;
        float a, b;
        bool hit;
    };
    // Shapes reach half their scale from the centre. The square at 0.5 with width 0.2 ends at 0.6,
    // so 0.59 hits and 0.61 misses. The circle of scale 0.4 has radius 0.2: (0.13, 0.13) is about
    // 0.18 away and hits, while (0.18, 0.18) is about 0.25 away and misses, although a square of
    // that size would contain it. Mesh names match in any case.
    const pick picks[] = {
        {"screen square inside", DrawnJson("e", 0.5f, 0.5f, 0, "unitSquare", 2, 0.2f, 0.1f), 0.59f, 0.54f,
         true},
        {"screen square outside", DrawnJson("e", 0.5f, 0.5f, 0, "unitSquare", 2, 0.2f, 0.1f), 0.61f, 0.5f,
         false},
        {"wireframe square", DrawnJson("e", 0.5f, 0.5f, 0, "unitSquareWireframe", 2, 0.2f, 0.2f), 0.55f,
         0.55f, true},
        {"upper-case circle inside", DrawnJson("e", 0, 0, 0, "UnitCIRCLE", 2, 0.4f, 0.4f), 0.13f, 0.13f,
         true},
        {"circle outside its corner", DrawnJson("e", 0, 0, 0, "unitCircle", 2, 0.4f, 0.4f), 0.18f, 0.18f,
         false},
        {"arrow never", DrawnJson("e", 0, 0, 0, "arrow", 2, 1, 1), 0.0f, 0.0f, false},
        {"world square", DrawnJson("e", 0, 0, 0, "unitSquare", 0), 0.0f, 0.0f, true},
    };
    for (const pick& p : picks)
    {
        SCOPED_TRACE(p.what);
        // The same file is overwritten for each row, so the level holds one test entity at a time.
        game.Write("GameData/Levels/Level/e.json", p.json);
        Load();
        // A miss keeps the old selection, so a leftover entry would look like a hit.
        Editor().selection.clear();
        Editor().PickEntity(Pixel(p.a, p.b), false);
        EXPECT_EQ(Editor().selection.size(), p.hit ? 1u : 0u);
    }
    // Shape picking needs both a transform and a renderer, and a null in either place is a miss.
    auto t = std::make_shared<transform>();
    EXPECT_FALSE(PickShapeUnderCursor(Pixel(0, 0), t, nullptr));
    EXPECT_FALSE(PickShapeUnderCursor(Pixel(0, 0), nullptr, std::make_shared<renderer>()));
}

TEST_F(EditorGizmoTest, HandleAreasAreStrictBoxesBesideTheBase)
{
    Load();
    const float aspect = AspectRatio();
    // The base is off centre in both directions, so a handle area measured from the screen centre
    // would fail.
    const vector4 p{0.2f, -0.1f, 0, 0};
    struct probe
    {
        const char* handle;
        int index;
        float a, b;
        bool hit;
    };
    // Points are placed this far inside or outside an edge, which avoids testing the edge itself.
    const float e = 0.004f;
    // Horizontal lengths are divided by the aspect ratio, so the handles keep their proportions on
    // screen. The square runs from the base to 0.15 both ways. The arrows start at 0.175 and end
    // at 0.4 along their axis, and reach 0.05 to the side. Index 1 is the horizontal arrow and 2
    // the vertical one, while arrow index 3 and the name "circle" have no area.
    const probe probes[] = {
        {"unitSquare", 0, p.x + e, p.y + e, true},
        {"unitSquare", 0, p.x - e, p.y + e, false},
        {"unitSquare", 0, p.x + 0.15f / aspect - e, p.y + 0.15f - e, true},
        {"unitSquare", 0, p.x + 0.15f / aspect + e, p.y + 0.1f, false},
        {"arrow", 1, p.x + 0.175f / aspect + e, p.y, true},
        {"arrow", 1, p.x + 0.175f / aspect - e, p.y, false},
        {"arrow", 1, p.x + 0.4f / aspect - e, p.y + 0.05f - e, true},
        {"arrow", 1, p.x + 0.3f / aspect, p.y + 0.05f + e, false},
        {"arrow", 2, p.x, p.y + 0.175f + e, true},
        {"arrow", 2, p.x, p.y + 0.4f + e, false},
        {"arrow", 2, p.x + 0.05f / aspect + e, p.y + 0.3f, false},
        {"arrow", 3, p.x, p.y + 0.3f, false},
        {"circle", 0, p.x + e, p.y + e, false},
    };
    for (const probe& c : probes)
    {
        // Whole pixels, as the mouse gives them; the margins are wider than a pixel.
        vector4 cursor = Pixel(c.a, c.b);
        EXPECT_EQ(HitGizmoHandle(cursor, p, c.handle, c.index), c.hit)
            << c.handle << " " << c.index << " at " << c.a << ", " << c.b;
    }
}

TEST_F(EditorGizmoTest, SnappingRoundsToHalvesWithHalvesUp)
{
    // Ties go towards positive infinity, not away from zero: 1.25 becomes 1.5, but -1.25 becomes
    // -1.0. At 1e7 neighbouring floats are 1 apart, so the added 0.5 is already lost in the
    // literal, and the row checks that a large value comes back unchanged.
    const std::pair<float, float> cases[] = {
        {1.24f, 1.0f}, {1.25f, 1.5f},  {-1.25f, -1.0f}, {-1.26f, -1.5f},
        {0.0f, 0.0f},  {-0.3f, -0.5f}, {2.74f, 2.5f},   {1e7f + 0.5f, 1e7f + 0.5f},
        {-0.2f, 0.0f}};
    for (const auto& [v, snapped] : cases)
        EXPECT_EQ(SnapToHalf(v), snapped) << v;
}

TEST_F(EditorGizmoTest, TheArrowMovesOnlyItsAxisAndTheSquareBoth)
{
    // The box sits at the origin so that its handles start at (0, 0) in device coordinates, as the
    // press points below assume.
    game.Write("GameData/Levels/Level/box.json", DrawnJson("box", 0, 0, 0));
    game.Write("GameData/Levels/Level/lamp.json", DrawnJson("lamp", 3, 1, 2));
    struct drag
    {
        const char* what;
        float a, b; // the press, in normalized device coordinates beside the base at (0, 0)
        bool movesX, movesY;
    };
    // The points follow the handle areas: 0.3 up lies between 0.175 and 0.4 on the vertical arrow,
    // and (0.05, 0.07) lies inside the square's 0.15.
    const drag drags[] = {
        {"x arrow", 0.2f, 0.0f, true, false},
        {"y arrow", 0.0f, 0.3f, false, true},
        {"square", 0.05f, 0.07f, true, true},
    };
    for (const drag& d : drags)
    {
        SCOPED_TRACE(d.what);
        // Reloading puts both entities back at their written positions, so the expected shifts
        // start from zero again in each pass.
        Load();
        levelEditorSystem& editor = Editor();
        // The box comes first and is therefore the one that carries the gizmo, with the lamp
        // following it.
        editor.selection = {Index("box"), Index("lamp")};
        // Cleared before the press, so that a true value afterwards comes from this drag.
        editor.editChanged = false;
        const vector4 from = Pixel(d.a, d.b);
        // Pixels count downwards, so subtracting 30 moves the cursor up and the expected vertical
        // shift is positive.
        const vector4 to{from.x + 40, from.y - 30, 0, 0};
        Press(from);
        EXPECT_TRUE(gizmoGrabbed);
        MoveTo(to);
        const vector4 shift = WorldShift(from, to);
        transform& box = T("box");
        // The grab offset keeps the box from jumping to the cursor, so it moves by the cursor's
        // shift and not to the cursor's place.
        EXPECT_NEAR(box.position.x, d.movesX ? shift.x : 0.0f, 1e-3f);
        EXPECT_NEAR(box.position.y, d.movesY ? shift.y : 0.0f, 1e-3f);
        EXPECT_EQ(box.position.z, 0.0f);
        EXPECT_TRUE(editor.editChanged);
        transform& lamp = T("lamp");
        EXPECT_NEAR(lamp.position.x - 3.0f, box.position.x, 1e-4f)
            << "the secondary follows by the same delta";
        EXPECT_NEAR(lamp.position.y - 1.0f, box.position.y, 1e-4f);
        EXPECT_EQ(lamp.position.z, 2.0f);
        Release();
        EXPECT_FALSE(gizmoGrabbed);
        // The release clears the offset as well as the flag, so the next grab starts fresh.
        EXPECT_EQ(grabOffset.x, 0.0f);
        const float x = box.position.x;
        // Moving back to the start with the button up would undo the drag if the grab were still
        // alive.
        MoveTo(from);
        EXPECT_EQ(box.position.x, x) << "nothing moves once the button is up";
    }
}

TEST_F(EditorGizmoTest, ACtrlPressSnapsAndAMissOrAPressOverAWindowNeverGrabs)
{
    game.Write("GameData/Levels/Level/box.json", DrawnJson("box", 0.3f, 0.2f, 0));
    Load();
    levelEditorSystem& editor = Editor();
    editor.selection = {Index("box")};
    // The result is in normalized device coordinates, so it can be offset and passed to Pixel.
    const vector4 base = WorldToScreen(T("box").position);
    game.KeyDown(vk::control);
    // The point is inside the square handle, which moves both axes, so one press can show both
    // being snapped.
    Press(Pixel(base.x + 0.05f, base.y + 0.07f));
    // The press snaps without any motion: 0.3 goes up to 0.5 and 0.2 goes down to 0.
    EXPECT_EQ(T("box").position.x, 0.5f);
    EXPECT_EQ(T("box").position.y, 0.0f);
    Release();
    game.KeyUp(vk::control);
    Drain(game);

    // Half a unit left of and below the base lies outside the handle areas.
    Press(Pixel(base.x - 0.5f, base.y - 0.5f));
    EXPECT_FALSE(gizmoGrabbed);
    EXPECT_EQ(grabOffset.x, 0.0f);
    Release();

    // A screen-space entity whose handles lie under the hierarchy window.
    ImGuiWindow* hierarchy = ImGui::FindWindowByName("Hierarchy");
    ASSERT_NE(hierarchy, nullptr);
    // The window's centre is used, so that the press is well within it whatever its size.
    const vector4 inside{hierarchy->Pos.x + hierarchy->Size.x * 0.5f,
                         hierarchy->Pos.y + hierarchy->Size.y * 0.5f, 0, 0};
    const vector4 ndc = PixelToNdc(inside);
    transform& box = T("box");
    // In screen space the position is given directly in device coordinates, so the base can be put
    // exactly where it is needed.
    box.coordSystem = coordinateSystem::Screen;
    // The base goes slightly left of and below the cursor, which places the cursor inside the
    // square handle. The window is then the one thing that stops a grab.
    box.position = {ndc.x - 0.02f, ndc.y - 0.03f, 0, 0};
    // A copy, because the position itself could change during the drag attempt.
    const vector4 before = box.position;
    MoveTo(inside); // the pointer rests over the window before the press
    Press(inside);
    EXPECT_FALSE(gizmoGrabbed);
    MoveTo({inside.x + 20, inside.y + 20, 0, 0});
    EXPECT_EQ(box.position.x, before.x);
    Release();
}

TEST_F(EditorGizmoTest, AShiftDragCopiesTheSelectionOnceAndDragsTheCopies)
{
    game.Write("GameData/Levels/Level/a.json", DrawnJson("A", 0, 0, 0));
    game.Write("GameData/Levels/Level/b.json", DrawnJson("B", 2, 1, 0));
    Load();
    levelEditorSystem& editor = Editor();
    // A is the primary, so the offset between the cursor and the gizmo is taken on A when the
    // button goes down.
    editor.selection = {Index("A"), Index("B")};
    const size_t before = editor.GetActiveEntities().size();
    // Shift is drained first, so it is already held when the press arrives.
    game.KeyDown(vk::shift);
    Drain(game);
    const vector4 from = Pixel(0.05f, 0.07f);
    Press(from);
    // Shift and the button stay down over several frames, which would keep adding copies without
    // the latch.
    game.Tick(3);
    std::vector<entity*> active = editor.GetActiveEntities();
    ASSERT_EQ(active.size(), before + 2) << "one copy of each, once per hold";
    ASSERT_EQ(editor.selection.size(), 2u);
    // The copies are selected in reverse order, which makes the copy of B the new primary.
    entity* copyOfB = active[editor.selection[0]];
    entity* copyOfA = active[editor.selection[1]];
    EXPECT_NE(copyOfB->name, "B");
    // Finding the text at position 0 means that the name starts with it, whatever suffix the copy
    // was given.
    EXPECT_EQ(copyOfB->name.rfind("B", 0), 0u) << copyOfB->name;
    EXPECT_EQ(copyOfA->name.rfind("A", 0), 0u) << copyOfA->name;

    const vector4 to{from.x + 40, from.y, 0, 0};
    MoveTo(to);
    const vector4 shift = WorldShift(from, to);
    auto* b = copyOfB->Get<transform>("ct_transform");
    auto* a = copyOfA->Get<transform>("ct_transform");
    // The copy of B is placed by the offset grabbed on A: at A's place plus the motion.
    EXPECT_NEAR(b->position.x, shift.x, 1e-3f);
    EXPECT_NEAR(b->position.y, 0.0f, 1e-3f);
    // B's copy goes from 2 to the shift, a delta of the shift minus 2. A's copy starts at 0 and
    // gets the same delta, so it stays 2 to the left.
    EXPECT_NEAR(a->position.x - b->position.x, 0.0f - 2.0f, 1e-3f) << "the copy of A moves by the same delta";
    // The originals must stay put, because the drag has passed to the copies.
    EXPECT_EQ(T("A").position.x, 0.0f);
    EXPECT_EQ(T("B").position.x, 2.0f);
    Release();
    // The latch opens again on the button's release, even though Shift is still held.
    EXPECT_FALSE(editor.duplicateLatch);
    game.KeyUp(vk::shift);
    Drain(game);
    EXPECT_EQ(editor.GetActiveEntities().size(), before + 2);
}
