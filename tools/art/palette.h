#pragma once
// The one colour table of the bundled art. Every generator picks its colours here, so the
// game keeps one look: the two poles are the exact tints the polarity code uses, and no
// other colour in a level is pure red or pure blue.
#include <cstdint>

namespace art
{

struct colour
{
    float r, g, b;
};

namespace palette
{
// The poles and the player's neutral state.
inline constexpr colour positive{1.0f, 0.133f, 0.133f};
inline constexpr colour negative{0.133f, 0.573f, 1.0f};
inline constexpr colour neutral{0.62f, 0.58f, 0.54f}; // warm grey

// Backgrounds: night blue to violet, dark and low in contrast.
inline constexpr colour night{0.05f, 0.05f, 0.20f};
inline constexpr colour dusk{0.10f, 0.08f, 0.28f};
inline constexpr colour haze{0.18f, 0.10f, 0.36f};
inline constexpr colour violet{0.30f, 0.10f, 0.45f};

// Metal for platforms, walls and the player's limbs, darkest first.
inline constexpr colour iron{0.20f, 0.22f, 0.28f};
inline constexpr colour steel{0.36f, 0.38f, 0.46f};
inline constexpr colour alloy{0.55f, 0.57f, 0.64f};
inline constexpr colour chrome{0.82f, 0.84f, 0.88f};

// What hurts: the most saturated thing on screen.
inline constexpr colour acid{0.85f, 1.0f, 0.10f};
inline constexpr colour soot{0.12f, 0.10f, 0.05f};

// What can be picked up.
inline constexpr colour gold{1.0f, 0.78f, 0.20f};
inline constexpr colour glow{1.0f, 0.97f, 0.88f};

// Menus and HUD.
inline constexpr colour panel{0.08f, 0.07f, 0.14f};
inline constexpr colour title{1.0f, 0.86f, 0.35f}; // warm yellow text

// Accents: teal for checkpoints and water, orchid for stickable surfaces.
inline constexpr colour teal{0.20f, 0.85f, 0.70f};
inline constexpr colour orchid{0.78f, 0.42f, 0.92f};
} // namespace palette

} // namespace art
