// The player: a small robot with a round visor looking to the right, about 1 x 1.5
// world units (32 x 48 pixels). Its body carries the polarity colour, so the three sheets
// differ in that colour only:
//
//   char_Animation_Neu.png, char_Animation_Pos.png, char_Animation_Neg.png
//   char_Animation.json   the shared frame list: one row of 32 x 48 cells per animation,
//                         in the order of the player's animation set below.
//
//   Idle 4 | Run 8 | Begin Jump 4 | Peak Jump 4 | Fall Jump 4 | Landing 4 | Death 6
#include "tools/art/canvas.h"
#include "tools/art/generators.h"

#include <cmath>

namespace art
{

namespace
{

constexpr int cellW = 32, cellH = 48, columns = 8;
constexpr float pi = 3.14159265f;

struct pose
{
    float bob = 0;               // the upper body's lift in pixels (up is positive)
    float squash = 1;            // the body's height factor
    float lean = 0;              // forward tilt of the whole robot about its feet, radians
    float frontFoot[2] = {3, 0}; // foot offsets from the hips: forward, lift
    float backFoot[2] = {-3, 0};
    float arm = 0.3f;  // the near arm's angle from hanging down, forward positive
    float antenna = 0; // the antenna's sway, radians (backwards positive)
    int eye = 0;       // 0 open, 1 half shut, 2 crossed out
    float sink = 0;    // death: the robot slumps this many pixels
    float alpha = 1;   // death: fading out
};

void DrawRobot(canvas& target, int ox, int oy, const pose& p, colour body)
{
    sprite s(cellW, cellH);
    const int metal = s.Material(palette::steel);
    const int limb = s.Material(palette::alloy);
    const int shell = s.Material(body);
    const int head = s.Material(palette::chrome);
    const int visor = s.Material(palette::panel);
    const int light = s.Material(palette::glow, false);

    const float groundY = 46.0f, pivotX = 16.0f;
    const float hipY = 37.0f - p.bob * 0.5f + p.sink;
    const float bodyTop = 37.0f - 15.0f * p.squash - p.bob + p.sink;
    const float bodyBottom = 38.0f - p.bob * 0.5f + p.sink;
    auto lean = [&](shape sh) { return Turned(std::move(sh), pivotX, groundY, -p.lean); };

    // Back leg and arm first, so the near ones overlap them.
    const float backHip = 14.0f, frontHip = 18.0f;
    s.Paint(lean(Segment(backHip, hipY, backHip + p.backFoot[0], groundY - 1.5f - p.backFoot[1], 2.2f)),
            metal);
    s.Paint(lean(Rect(backHip + p.backFoot[0] - 2.5f, groundY - 2.5f - p.backFoot[1],
                      backHip + p.backFoot[0] + 3.5f, groundY + 0.5f - p.backFoot[1])),
            metal);
    s.Paint(lean(Segment(frontHip, hipY, frontHip + p.frontFoot[0], groundY - 1.5f - p.frontFoot[1], 2.2f)),
            limb);
    s.Paint(lean(Rect(frontHip + p.frontFoot[0] - 2.5f, groundY - 2.5f - p.frontFoot[1],
                      frontHip + p.frontFoot[0] + 3.5f, groundY + 0.5f - p.frontFoot[1])),
            limb);

    // The body: a rounded shell in the polarity colour with a light strip on the chest.
    const float bodyMid = 0.5f * (bodyTop + bodyBottom), halfH = 0.5f * (bodyBottom - bodyTop);
    s.Paint(lean(Union(Rect(8.5f, bodyTop + 3.0f, 23.5f, bodyBottom - 3.0f),
                       Union(Ellipse(16.0f, bodyMid, 7.5f, halfH), Rect(10.5f, bodyTop, 21.5f, bodyBottom)))),
            shell);
    s.Paint(lean(Rect(18.0f, bodyMid - 2.0f, 22.0f, bodyMid + 1.0f)), light);

    // Head with its visor on the facing side, and the antenna.
    const float headY = bodyTop - 6.5f;
    const float tipX = 14.0f - 4.0f * std::sin(p.antenna), tipY = headY - 12.0f * std::cos(p.antenna);
    s.Paint(lean(Segment(15.0f, headY - 5.0f, tipX, tipY, 0.8f)), metal);
    s.Paint(lean(Ellipse(tipX, tipY, 2.0f, 2.0f)), shell);
    s.Paint(lean(Ellipse(16.0f, headY, 8.5f, 7.0f)), head);
    s.Paint(
        lean(Union(Ellipse(20.0f, headY + 0.5f, 4.5f, 3.5f), Rect(17.0f, headY - 3.0f, 24.5f, headY + 4.0f))),
        visor);
    if (p.eye == 0)
        s.Paint(lean(Ellipse(21.5f, headY, 1.6f, 2.0f)), light);
    else if (p.eye == 1)
        s.Paint(lean(Rect(19.5f, headY, 23.5f, headY + 1.0f)), light);
    else
        s.Paint(lean(Union(Segment(19.5f, headY - 2.0f, 23.0f, headY + 2.0f, 0.6f),
                           Segment(19.5f, headY + 2.0f, 23.0f, headY - 2.0f, 0.6f))),
                light);

    // The near arm hangs from the shoulder and swings about it.
    const float shoulderX = 15.0f, shoulderY = bodyTop + 5.0f;
    const float handX = shoulderX + 7.0f * std::sin(p.arm), handY = shoulderY + 7.0f * std::cos(p.arm);
    s.Paint(lean(Segment(shoulderX, shoulderY, handX, handY, 1.9f)), limb);
    s.Paint(lean(Ellipse(handX, handY, 2.3f, 2.3f)), metal);

    s.Bake(target, ox, oy, p.alpha);
}

struct animationRow
{
    const char* name;
    std::vector<pose> frames;
};

std::vector<animationRow> Animations()
{
    std::vector<animationRow> rows;

    // Idle: the body breathes and the antenna nods; the eye blinks once.
    std::vector<pose> idle(4);
    const float idleBob[4] = {0, 1, 1, 0};
    for (int f = 0; f < 4; ++f)
    {
        idle[f].bob = idleBob[f];
        idle[f].squash = 1.0f + 0.03f * idleBob[f];
        idle[f].antenna = 0.08f * std::sin(f * pi / 2);
        idle[f].arm = 0.15f;
    }
    idle[3].eye = 1;
    rows.push_back({"Idle", idle});

    // Run: an eight-frame stride, legs opposite, the arm against the front leg, leaning in.
    std::vector<pose> run(8);
    for (int f = 0; f < 8; ++f)
    {
        const float phase = 2.0f * pi * f / 8.0f;
        pose& p = run[f];
        p.lean = 0.12f;
        p.bob = std::fabs(std::sin(phase)) * 1.5f;
        p.frontFoot[0] = 5.0f * std::cos(phase);
        p.frontFoot[1] = std::max(0.0f, 3.0f * std::sin(phase));
        p.backFoot[0] = -5.0f * std::cos(phase);
        p.backFoot[1] = std::max(0.0f, -3.0f * std::sin(phase));
        p.arm = -0.9f * std::cos(phase);
        p.antenna = 0.35f + 0.1f * std::sin(phase);
    }
    rows.push_back({"Run", run});

    // Begin Jump: crouch, then stretch off the ground with the arm thrown up.
    std::vector<pose> begin(4);
    const float beginSquash[4] = {0.85f, 0.75f, 1.05f, 1.12f};
    const float beginBob[4] = {-1, -2, 1, 2};
    for (int f = 0; f < 4; ++f)
    {
        begin[f].squash = beginSquash[f];
        begin[f].bob = beginBob[f];
        begin[f].arm = f < 2 ? -0.4f : 2.4f;
        begin[f].frontFoot[0] = f < 2 ? 4.0f : 1.0f;
        begin[f].backFoot[0] = f < 2 ? -4.0f : -1.0f;
        begin[f].frontFoot[1] = f < 2 ? 0.0f : 1.0f + f;
        begin[f].backFoot[1] = f < 2 ? 0.0f : f - 1.0f;
        begin[f].antenna = f < 2 ? -0.2f : 0.4f;
    }
    rows.push_back({"Begin Jump", begin});

    // Peak Jump: knees tucked, floating.
    std::vector<pose> peak(4);
    for (int f = 0; f < 4; ++f)
    {
        peak[f].bob = 3.0f + (f == 1 || f == 2 ? 1.0f : 0.0f);
        peak[f].frontFoot[0] = 3.0f;
        peak[f].frontFoot[1] = 6.0f;
        peak[f].backFoot[0] = -2.0f;
        peak[f].backFoot[1] = 5.0f;
        peak[f].arm = 1.9f + 0.15f * f;
        peak[f].antenna = 0.1f * std::sin(f * pi / 2);
    }
    rows.push_back({"Peak Jump", peak});

    // Fall Jump: legs reach for the ground, arm up for balance, antenna blown upwards.
    std::vector<pose> fall(4);
    for (int f = 0; f < 4; ++f)
    {
        fall[f].bob = 1.0f;
        fall[f].frontFoot[0] = 2.0f;
        fall[f].frontFoot[1] = 1.0f;
        fall[f].backFoot[0] = -3.0f;
        fall[f].backFoot[1] = 2.0f;
        fall[f].arm = 2.6f + 0.12f * (f % 2);
        fall[f].antenna = -0.45f - 0.1f * (f % 2);
    }
    rows.push_back({"Fall Jump", fall});

    // Landing: the impact squashes the body, then it settles back to standing.
    std::vector<pose> landing(4);
    const float landSquash[4] = {0.72f, 0.82f, 0.94f, 1.0f};
    const float landBob[4] = {-3, -2, -1, 0};
    for (int f = 0; f < 4; ++f)
    {
        landing[f].squash = landSquash[f];
        landing[f].bob = landBob[f];
        landing[f].frontFoot[0] = 5.0f - f;
        landing[f].backFoot[0] = -5.0f + f;
        landing[f].arm = -0.6f + 0.25f * f;
        landing[f].antenna = 0.4f - 0.12f * f;
    }
    rows.push_back({"Landing", landing});

    // Death: a jolt, the eye crossed out, then the robot folds down onto its feet and fades.
    std::vector<pose> death(6);
    const float deathSink[6] = {0, 1, 4, 7, 9, 10};
    for (int f = 0; f < 6; ++f)
    {
        death[f].eye = f == 0 ? 1 : 2;
        death[f].lean = f == 0 ? 0.18f : -0.06f * f;
        death[f].sink = deathSink[f];
        death[f].squash = 1.0f - 0.06f * f;
        death[f].arm = f == 0 ? 2.8f : 0.4f - 0.1f * f;
        death[f].antenna = 0.6f + 0.25f * f;
        death[f].alpha = f < 3 ? 1.0f : 1.0f - 0.22f * (f - 2);
        death[f].frontFoot[0] = 4.0f + 0.5f * f;
        death[f].backFoot[0] = -4.0f - 0.5f * f;
    }
    rows.push_back({"Death", death});
    return rows;
}

bool MakeSheet(const outputFolders& out, const char* name, colour body, std::vector<cellRect>* cells)
{
    const std::vector<animationRow> rows = Animations();
    canvas sheet(cellW * columns, cellH * static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t f = 0; f < rows[r].frames.size(); ++f)
        {
            const int x = static_cast<int>(f) * cellW, y = static_cast<int>(r) * cellH;
            DrawRobot(sheet, x, y, rows[r].frames[f], body);
            if (cells)
                cells->push_back({x, y, cellW, cellH});
        }
    return sheet.WritePng(out.images + "/" + name + ".png");
}

} // namespace

bool MakePlayer(const outputFolders& out)
{
    std::vector<cellRect> cells;
    const bool ok = MakeSheet(out, "char_Animation_Neu", palette::neutral, &cells) &&
                    MakeSheet(out, "char_Animation_Pos", palette::positive, nullptr) &&
                    MakeSheet(out, "char_Animation_Neg", palette::negative, nullptr);
    return ok && WriteSheetJson(out.sheets + "/char_Animation.json", cells, cellW * columns,
                                cellH * static_cast<int>(Animations().size()));
}

} // namespace art
