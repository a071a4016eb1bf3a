// Menus and HUD:
//
//   button.png + button.json  a blank button, 256 x 64 per frame: frame 0 "unselected"
//                        (dim panel, dimmer text), frame 1 "hover" (brighter panel with
//                        an outline running from the positive to the negative pole).
//   button_<label>.png   the same two frames with a label; every labelled picture uses
//                        button.json.
//   uiPanel.png          the panel behind menus and overlays, 512 x 384.
//   hudCollectible.png, hudCollectibleEmpty.png  a found and a missing pickup, 32 x 32.
//   timerBar.png + timerProgress.json  the level timer's bar, sixteen 256 x 32 frames
//                        from full to empty.
//   WASD.png, zavizevade.png  the controls for keyboard and mouse, and for the gamepad,
//                        1024 x 576.
#include "tools/art/canvas.h"
#include "tools/art/generators.h"
#include "tools/art/lettering.h"
#include "tools/art/motif.h"

#include <cmath>

namespace art
{

namespace
{

constexpr int buttonW = 256, buttonH = 64;

// A panel with cut corners, outlined.
shape PanelShape(float x0, float y0, float x1, float y1, float cut)
{
    // Eight corners, clockwise from the top edge's left end. The cut should stay within half the
    // shorter side, or the edges cross.
    return Polygon({x0 + cut, y0, x1 - cut, y0, x1, y0 + cut, x1, y1 - cut, x1 - cut, y1, x0 + cut, y1, x0,
                    y1 - cut, x0, y0 + cut});
}

// Draws one frame whose top row is y, from back to front: the hover rim, the face, then the label
// twice. The sheet must already have room for buttonH rows from y.
void DrawButton(canvas& c, int y, bool hover, const std::string& label)
{
    // The face stays 4 pixels inside the frame, which leaves room for the 3-pixel hover rim
    // without touching the neighbouring frame.
    const float x0 = 4, y0 = y + 4.0f, x1 = buttonW - 4.0f, y1 = y + buttonH - 4.0f;
    if (hover)
    {
        // The outline: red on the left fading to blue on the right.
        for (int py = y; py < y + buttonH; ++py)
            for (int px = 0; px < buttonW; ++px)
            {
                // This is the whole enlarged panel, not a ring; the face baked over it later
                // leaves only the rim in view.
                const shape outer = PanelShape(x0 - 3, y0 - 3, x1 + 3, y1 + 3, 10);
                if (outer(px + 0.5f, py + 0.5f))
                    c.Blend(px, py, Mix(palette::positive, palette::negative, px / (buttonW - 1.0f)));
            }
    }
    sprite s(buttonW, buttonH);
    const colour face = hover ? Mix(palette::panel, palette::haze, 0.7f) : palette::panel;
    // The sprite covers a single frame, so its heights count from 0, not from y; the bake below
    // moves it into place.
    s.Paint(PanelShape(x0, 4, x1, buttonH - 4.0f, 8), s.Material(face));
    // On hover the steel outline is switched off, since it would be drawn over the innermost
    // pixels of the coloured rim.
    s.Bake(c, 0, y, 1.0f, palette::steel, hover ? 0.0f : 1.0f);
    if (!label.empty())
    {
        // Every label is as tall as the others: one too long for the face is drawn three
        // quarters as wide (a whole number of pixels per font unit either way).
        const float widthShare = TextWidth(label, 4.0f) <= buttonW - 32.0f ? 1.0f : 0.75f;
        const auto letters = [&](float cx, float cy)
        {
            const shape text = CentredText(label, cx, cy, 4.0f);
            // Narrowing works by stretching the sample's distance from the centre: at three
            // quarters, a pixel 3 to the right reads the full-width text 4 to the right. The text
            // is captured by value because the returned test outlives this call.
            return [text, cx, widthShare](float px, float py) { return text(cx + (px - cx) / widthShare, py); };
        };
        // A panel-coloured copy, shifted right and down, goes first so that the real letters cover
        // all but its edge.
        c.Fill(letters(buttonW * 0.5f + 1.0f, y + buttonH * 0.5f + 1.5f), palette::panel, 0.8f);
        c.Fill(letters(buttonW * 0.5f, y + buttonH * 0.5f), hover ? palette::title : Scaled(palette::title, 0.7f),
               1.0f);
    }
}

// Writes one two-frame picture per table row and stops at the first failure. The shared frame list
// comes last, so it is written only once every picture is.
bool MakeButtons(const outputFolders& out)
{
    struct labelled
    {
        const char* file;
        const char* label;
    };
    const labelled buttons[] = {
        {"button", ""},
        {"button_play", "PLAY"},
        {"button_options", "OPTIONS"},
        {"button_credits", "CREDITS"},
        {"button_quit", "QUIT"},
        {"button_resume", "RESUME"},
        {"button_howtoplay", "HOW TO PLAY"},
        {"button_restart", "RESTART"},
        {"button_mainmenu", "MAIN MENU"},
        {"button_back", "BACK"},
        {"button_continue", "CONTINUE"},
        {"button_retry", "RETRY"},
        {"button_yes", "YES"},
        {"button_no", "NO"},
        {"button_musicup", "MUSIC +"},
        {"button_musicdown", "MUSIC -"},
        {"button_sfxup", "EFFECTS +"},
        {"button_sfxdown", "EFFECTS -"},
        {"button_fullscreen", "FULL SCREEN"},
        {"button_windowed", "WINDOW"},
    };
    for (const labelled& b : buttons)
    {
        canvas c(buttonW, buttonH * 2);
        DrawButton(c, 0, false, b.label);
        DrawButton(c, buttonH, true, b.label);
        if (!c.WritePng(out.images + "/" + b.file + ".png"))
            return false;
    }
    // These cells must match the tops passed to DrawButton above: 0 and buttonH.
    return WriteSheetJson(out.sheets + "/button.json",
                          {{0, 0, buttonW, buttonH}, {0, buttonH, buttonW, buttonH}}, buttonW, buttonH * 2);
}

bool MakePanel(const outputFolders& out)
{
    canvas c(512, 384);
    sprite s(512, 384);
    s.Paint(PanelShape(3, 3, 509, 381, 24), s.Material(palette::panel));
    // Subtracting a panel 2 pixels smaller on each side leaves a thin inlaid ring. It replaces the
    // panel's material there, so the bake lights its edges as well.
    s.Paint(Minus(PanelShape(12, 12, 500, 372, 18), PanelShape(14, 14, 498, 370, 17)),
            s.Material(palette::dusk));
    // The opacity applies to face and outline alike, so a little of whatever lies behind the panel
    // shows through.
    s.Bake(c, 0, 0, 0.92f, palette::steel);
    return c.WritePng(out.images + "/uiPanel.png");
}

bool MakeHudIcons(const outputFolders& out)
{
    canvas found(32, 32), missing(32, 32);
    // The glow goes on the canvas before the star is baked, so it stays behind the star and shows
    // only around it.
    found.Glow(16.0f, 16.0f, 15.0f, palette::gold, 0.5f);
    sprite a(32, 32);
    a.Paint(PickupStar(), a.Material(palette::gold));
    // Unlit, so the core stays one flat colour with no highlight or shade of its own.
    a.Paint(Ellipse(16.0f, 16.0f, 4.0f, 4.0f), a.Material(palette::glow, false));
    a.Bake(found, 0, 0);
    // A missing pickup is a socket that still reads over a dark level: a lit rim around
    // the star's outline in metal.
    missing.Fill(Ellipse(16.0f, 16.0f, 15.0f, 15.0f), palette::alloy, 0.9f);
    // The smaller disc leaves a rim 1.5 pixels wide. Laid at 0.9 over 0.9, the middle ends at 0.9
    // + 0.9 x 0.1 = 0.99 opacity.
    missing.Fill(Ellipse(16.0f, 16.0f, 13.5f, 13.5f), palette::panel, 0.9f);
    sprite b(32, 32);
    b.Paint(PickupStar(), b.Material(palette::steel));
    b.Bake(missing, 0, 0, 1.0f, palette::chrome);
    return found.WritePng(out.images + "/hudCollectible.png") &&
           missing.WritePng(out.images + "/hudCollectibleEmpty.png");
}

bool MakeTimerBar(const outputFolders& out)
{
    const int frames = 16, fw = 256, fh = 32;
    canvas sheet(fw, fh * frames);
    std::vector<cellRect> cells;
    for (int f = 0; f < frames; ++f)
    {
        // Dividing by frames - 1 makes the first frame exactly full and the last exactly empty,
        // with steps of one fifteenth.
        const float left = 1.0f - static_cast<float>(f) / (frames - 1);
        sprite s(fw, fh);
        s.Paint(PanelShape(2, 4, fw - 2.0f, fh - 4.0f, 6), s.Material(palette::panel));
        // The fill is 240 pixels at most and loses 16 per frame. It turns gold at a quarter or
        // less: frame 11 has about 0.27 left and keeps the title colour, frame 12 has 0.2 and is
        // gold.
        if (left > 0.0f)
            s.Paint(Rect(8, 10, 8 + (fw - 16) * left, fh - 10.0f),
                    s.Material(left > 0.25f ? palette::title : palette::gold));
        s.Bake(sheet, 0, f * fh, 1.0f, palette::steel);
        cells.push_back({0, f * fh, fw, fh});
    }
    return sheet.WritePng(out.images + "/timerBar.png") &&
           WriteSheetJson(out.sheets + "/timerProgress.json", cells, fw, fh * frames);
}

// A key cap with its letter(s), and a caption to its right or below.
void DrawKey(canvas& c, float x, float y, float w, const std::string& key, colour face)
{
    // The sprite is as large as the canvas, so the key can be given in canvas coordinates and
    // baked at (0, 0).
    sprite s(c.Width(), c.Height());
    s.Paint(PanelShape(x, y, x + w, y + 56, 8), s.Material(face));
    // The top face is inset 4 pixels above but 12 below, which leaves a deeper front edge and
    // makes the cap look raised.
    s.Paint(PanelShape(x + 6, y + 4, x + w - 6, y + 44, 6), s.Material(Mix(face, palette::glow, 0.15f)));
    s.Bake(c, 0, 0);
    // Centred on the top face, which spans y + 4 to y + 44, not on the whole cap. Names longer
    // than two characters, such as SPACE, get the smaller size.
    c.Fill(CentredText(key, x + w * 0.5f, y + 24.0f, key.size() > 2 ? 3.0f : 4.0f), palette::panel, 1.0f);
}

void Caption(canvas& c, float x, float y, const std::string& text, colour k = palette::title)
{
    c.Fill(Text(text, x, y, 3.0f), k, 1.0f);
}

void CaptionRight(canvas& c, float right, float y, const std::string& text, colour k = palette::title)
{
    // The width must be measured at the scale Caption draws with, 3; changing one alone would move
    // the text off its right edge. CaptionCentred depends on the same scale.
    Caption(c, right - TextWidth(text, 3.0f), y, text, k);
}

void CaptionCentred(canvas& c, float y, const std::string& text)
{
    Caption(c, 0.5f * (c.Width() - TextWidth(text, 3.0f)), y, text);
}

// Must come first on a picture, because it covers the whole canvas. The ground is slightly
// see-through, while the 3-pixel frame and the heading are opaque.
void DrawBackdrop(canvas& c, const std::string& heading)
{
    c.Fill(Rect(0, 0, c.Width(), c.Height()), palette::panel, 0.94f);
    c.Fill(Minus(Rect(10, 10, c.Width() - 10.0f, c.Height() - 10.0f),
                 Rect(13, 13, c.Width() - 13.0f, c.Height() - 13.0f)),
           palette::dusk, 1.0f);
    c.Fill(CentredText(heading, c.Width() * 0.5f, 48.0f, 6.0f), palette::title, 1.0f);
}

bool MakeKeyboardPicture(const outputFolders& out)
{
    canvas c(1024, 576);
    DrawBackdrop(c, "KEYBOARD AND MOUSE");
    const colour key = palette::chrome;
    // Keys are 60 wide and 56 tall with gaps of 6, so columns step by 66 and rows by 62. The space
    // bar further down is 3 x 60 + 2 x 6 = 192 wide, to line up with the row from A to D.
    DrawKey(c, 150, 110, 60, "W", key);
    DrawKey(c, 84, 172, 60, "A", key);
    DrawKey(c, 150, 172, 60, "S", key);
    DrawKey(c, 216, 172, 60, "D", key);
    Caption(c, 300, 130, "W  JUMP");
    Caption(c, 300, 192, "A D  RUN");
    DrawKey(c, 84, 250, 192, "SPACE", key);
    Caption(c, 300, 270, "JUMP");
    DrawKey(c, 84, 330, 60, "Q", palette::positive);
    Caption(c, 152, 350, "HOLD FOR POSITIVE", palette::positive);
    DrawKey(c, 84, 400, 60, "E", palette::negative);
    Caption(c, 152, 420, "HOLD FOR NEGATIVE", palette::negative);
    DrawKey(c, 84, 470, 60, "I", key);
    Caption(c, 152, 490, "SWAP THE DISCS");

    // The mouse: left button blue (its release throws the negative disc), right red.
    const float mx = 640, my = 96;
    sprite m(c.Width(), c.Height());
    m.Paint(Ellipse(mx + 60, my + 120, 60, 100), m.Material(palette::chrome));
    // Cutting away the lower body and a 6-pixel strip down the middle leaves both upper halves in
    // the negative colour. The next paint then takes over the right one, so the two must stay in
    // this order; the strip keeps the body's chrome.
    m.Paint(Minus(Ellipse(mx + 60, my + 120, 60, 100),
                  Union(Rect(mx, my + 95, mx + 120, my + 230), Rect(mx + 57, my, mx + 63, my + 95))),
            m.Material(palette::negative));
    m.Paint([=](float x, float y)
            { return x >= mx + 63 && y < my + 95 && Ellipse(mx + 60, my + 120, 60, 100)(x, y); },
            m.Material(palette::positive));
    m.Bake(c, 0, 0);
    Caption(c, 490, 340, "MOVE TO AIM THE ARM");
    Caption(c, 490, 375, "HOLD A BUTTON TO ARM IT");
    Caption(c, 490, 410, "RELEASE LEFT  NEGATIVE DISC", palette::negative);
    Caption(c, 490, 445, "RELEASE RIGHT  POSITIVE DISC", palette::positive);
    Caption(c, 490, 480, "MIDDLE BUTTON  DISARM");
    DrawKey(c, 880, 100, 80, "ESC", key);
    Caption(c, 884, 165, "PAUSE");
    return c.WritePng(out.images + "/WASD.png");
}

bool MakePadPicture(const outputFolders& out)
{
    canvas c(1024, 576);
    DrawBackdrop(c, "GAMEPAD");
    const float cx = 512, cy = 310;
    sprite p(c.Width(), c.Height());
    const int body = p.Material(palette::steel);
    // Grips and middle share one material, so no edge light is drawn where they overlap and the
    // body reads as one piece.
    p.Paint(Union(Ellipse(cx - 150, cy + 30, 90, 100),
                  Union(Ellipse(cx + 150, cy + 30, 90, 100), Rect(cx - 150, cy - 70, cx + 150, cy + 60))),
            body);
    // The shoulder buttons end 8 pixels above the body, whose top is at cy - 70, so each gets its
    // own outline.
    p.Paint(Rect(cx - 220, cy - 100, cx - 110, cy - 78), p.Material(palette::negative)); // LB
    p.Paint(Rect(cx + 110, cy - 100, cx + 220, cy - 78), p.Material(palette::positive)); // RB
    p.Paint(Ellipse(cx - 150, cy - 10, 34, 34), p.Material(palette::iron));              // left stick
    p.Paint(Ellipse(cx - 150, cy - 10, 22, 22), p.Material(palette::alloy));
    const int pad = p.Material(palette::iron);
    // Two bars, 50 by 16 and 16 by 50, cross at (cx - 50, cy + 48); one shared material keeps the
    // cross free of seams.
    p.Paint(Union(Rect(cx - 75, cy + 40, cx - 25, cy + 56), Rect(cx - 58, cy + 23, cx - 42, cy + 73)), pad);
    p.Paint(Ellipse(cx + 150, cy + 20, 14, 14), p.Material(palette::teal));         // A
    p.Paint(Ellipse(cx + 185, cy - 12, 14, 14), p.Material(palette::positive));     // B
    p.Paint(Ellipse(cx + 115, cy - 12, 14, 14), p.Material(palette::negative));     // X
    p.Paint(Ellipse(cx + 150, cy - 44, 14, 14), p.Material(palette::gold));         // Y
    p.Paint(Rect(cx + 10, cy - 30, cx + 40, cy - 18), p.Material(palette::chrome)); // START
    p.Bake(c, 0, 0);
    // Letters go straight onto the canvas after the bake, which would otherwise paint over them.
    // Their centres repeat those of the buttons above and must move with them.
    c.Fill(CentredText("A", cx + 150, cy + 20, 2.0f), palette::panel, 1.0f);
    c.Fill(CentredText("B", cx + 185, cy - 12, 2.0f), palette::panel, 1.0f);
    c.Fill(CentredText("X", cx + 115, cy - 12, 2.0f), palette::panel, 1.0f);

    Caption(c, 60, 120, "LB  LT  X", palette::negative);
    Caption(c, 60, 150, "HOLD FOR NEGATIVE", palette::negative);
    // The right column ends at 964, which is 60 from the edge, mirroring the left column's start
    // at 60.
    CaptionRight(c, 964, 120, "RB  RT  B", palette::positive);
    CaptionRight(c, 964, 150, "HOLD FOR POSITIVE", palette::positive);
    Caption(c, 60, 470, "LEFT STICK  RUN");
    CaptionRight(c, 964, 470, "A  JUMP AND CONFIRM");
    CaptionCentred(c, 520, "START  PAUSE      D-PAD  CHOOSE IN MENUS");
    return c.WritePng(out.images + "/zavizevade.png");
}

} // namespace

// Stops at the first generator that fails; pictures written before that stay on disk.
bool MakeInterface(const outputFolders& out)
{
    return MakeButtons(out) && MakePanel(out) && MakeHudIcons(out) && MakeTimerBar(out) &&
           MakeKeyboardPicture(out) && MakePadPicture(out);
}

} // namespace art
