// Random rectangles and parallelograms against a separating-axis check of our own in
// double precision: the narrow phase must agree on touching, and its results must be
// well-formed and symmetric under exchanging the bodies.
#include "math/narrowphase.h"

#include "tests/math/shapetestsupport.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{
using point2 = std::array<double, 2>;

// A rectangle by its half extents, and the steps that place it: turned by modelRotation, scaled
// per axis, turned by rotation, moved to (x, y). The scale comes after the first turn, so unequal
// scales on a turned rectangle shear it into a parallelogram.
struct RandomBody
{
    double halfWidth, halfHeight, modelRotation;
    double x, y, rotation, scaleX, scaleY;
};

// The placed corners, counter-clockwise, computed independently of the engine.
std::vector<point2> CornersInDouble(const RandomBody& b)
{
    // Top left, bottom left, bottom right, top right. The scales drawn are positive, so no
    // mirroring reverses this order, which OutwardNormals depends on.
    const point2 local[4] = {{-b.halfWidth, b.halfHeight}, {-b.halfWidth, -b.halfHeight},
                             {b.halfWidth, -b.halfHeight}, {b.halfWidth, b.halfHeight}};
    std::vector<point2> out;
    for (const point2& p : local)
    {
        const double mx = std::cos(b.modelRotation) * p[0] - std::sin(b.modelRotation) * p[1];
        const double my = std::sin(b.modelRotation) * p[0] + std::cos(b.modelRotation) * p[1];
        // Scaling has to sit between the two rotations. A corner (1, 1) turned by 90 degrees is
        // (-1, 1); scales 2 and 1 then make it (-2, 1), whereas scaling first would give (-1, 2).
        const double sx = mx * b.scaleX;
        const double sy = my * b.scaleY;
        out.push_back({std::cos(b.rotation) * sx - std::sin(b.rotation) * sy + b.x,
                       std::sin(b.rotation) * sx + std::cos(b.rotation) * sy + b.y});
    }
    return out;
}

std::vector<point2> OutwardNormals(const std::vector<point2>& corners)
{
    std::vector<point2> normals;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const point2& a = corners[i];
        const point2& b = corners[(i + 1) % corners.size()];
        const double dx = b[0] - a[0];
        const double dy = b[1] - a[1];
        const double length = std::hypot(dx, dy);
        // Turning a counter-clockwise edge clockwise by 90 degrees points it outward: a left edge
        // runs down, (0, -2), and gives (-1, 0). A zero-length edge would divide by zero; the
        // sizes and scales drawn rule that out.
        normals.push_back({dy / length, -dx / length});
    }
    return normals;
}

// The greatest gap between the two polygons over every edge normal of either: negative
// when they overlap.
double Separation(const std::vector<point2>& p, const std::vector<point2>& q)
{
    double best = -1e300;
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto& ref = pass == 0 ? p : q;
        const auto& other = pass == 0 ? q : p;
        const auto normals = OutwardNormals(ref);
        for (size_t i = 0; i < ref.size(); ++i)
        {
            // The other polygon's corner that lies furthest back along this normal decides the gap
            // for this face; a positive gap proves the two separate. For unit squares centred at x
            // = 0 and x = 0.9 the first one's right face gives 0.4 - 0.5 = -0.1 and no face gives
            // more, so the result is -0.1.
            double least = 1e300;
            for (const point2& v : other)
                least = std::min(least, normals[i][0] * (v[0] - ref[i][0]) + normals[i][1] * (v[1] - ref[i][1]));
            best = std::max(best, least);
        }
    }
    return best;
}

struct Engine
{
    polygon shape;
    std::shared_ptr<transform> placement;
};

// The engine's version of the same body, in float. The model rotation is set after the vertices,
// so the placed lists have to be rebuilt before Collide or LeastPenetrationFace is called.
Engine ToEngine(const RandomBody& b)
{
    Engine e;
    const float hw = static_cast<float>(b.halfWidth);
    const float hh = static_cast<float>(b.halfHeight);
    const std::vector<vector4> corners = {{-hw, hh, 0, 0}, {-hw, -hh, 0, 0}, {hw, -hh, 0, 0}, {hw, hh, 0, 0}};
    EXPECT_TRUE(e.shape.SetVertices(corners));
    e.shape.modelTransform.rotation = static_cast<float>(b.modelRotation);
    e.shape.UpdateWorldVertices();
    e.placement = shapetest::Placed({static_cast<float>(b.x), static_cast<float>(b.y), 0, 0},
                                    static_cast<float>(b.rotation),
                                    {static_cast<float>(b.scaleX), static_cast<float>(b.scaleY), 1, 1});
    return e;
}

// True when n equals one of the normals times sign. The tolerance covers float results being
// compared with double ones.
bool MatchesANormal(const vector4& n, const std::vector<point2>& normals, double sign)
{
    for (const point2& m : normals)
        if (std::abs(n.x - sign * m[0]) < 1e-4 && std::abs(n.y - sign * m[1]) < 1e-4)
            return true;
    return false;
}

// Prints the fields in declaration order, rounded to six decimals, to identify a failing pair.
std::string Describe(const RandomBody& b)
{
    std::string out = "{";
    for (double v : {b.halfWidth, b.halfHeight, b.modelRotation, b.x, b.y, b.rotation, b.scaleX, b.scaleY})
        out += std::to_string(v) + " ";
    return out + "}";
}

enum class Kind
{
    UniformRectangles,
    StretchedRectangles,
    StretchedParallelograms
};

// Draws a body with its centre within spread of the origin on each axis. The fields share one
// generator, so the order of these draws decides the bodies; a kind that skips a draw shifts those
// that follow.
RandomBody Draw(std::mt19937& rng, Kind kind, double spread)
{
    std::uniform_real_distribution<double> size(0.2, 2.0);
    std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
    std::uniform_real_distribution<double> where(-spread, spread);
    std::uniform_real_distribution<double> scale(0.5, 3.0);
    RandomBody b{};
    b.halfWidth = size(rng);
    b.halfHeight = size(rng);
    b.modelRotation = kind == Kind::StretchedParallelograms ? angle(rng) : 0.0;
    b.x = where(rng);
    b.y = where(rng);
    b.rotation = angle(rng);
    b.scaleX = scale(rng);
    b.scaleY = kind == Kind::UniformRectangles ? b.scaleX : scale(rng);
    // Keep the values exactly what the engine sees.
    for (double* v : {&b.halfWidth, &b.halfHeight, &b.modelRotation, &b.x, &b.y, &b.rotation, &b.scaleX, &b.scaleY})
        *v = static_cast<float>(*v);
    return b;
}
} // namespace

TEST(NarrowPhaseFuzz, BoxesAgreeWithAnIndependentSeparatingAxisCheck)
{
    // A fixed seed, so a trial number in a failure message names the same pair on the next run.
    std::mt19937 rng(20240611);
    const Kind kinds[] = {Kind::UniformRectangles, Kind::StretchedRectangles, Kind::StretchedParallelograms};
    int overlapping = 0;
    int separate = 0;
    for (Kind kind : kinds)
    {
        for (int trial = 0; trial < 1500; ++trial)
        {
            // A stays near the origin while B roams four times as far, which yields both
            // overlapping and separate pairs.
            const RandomBody a = Draw(rng, kind, 1.0);
            const RandomBody b = Draw(rng, kind, 4.0);
            const auto cornersA = CornersInDouble(a);
            const auto cornersB = CornersInDouble(b);
            const double gap = Separation(cornersA, cornersB);
            if (std::abs(gap) < 1e-4)
                continue; // too close to touching to call
            const std::string what = "kind " + std::to_string(static_cast<int>(kind)) + " trial " +
                                     std::to_string(trial) + " A " + Describe(a) + " B " + Describe(b);

            Engine ea = ToEngine(a);
            Engine eb = ToEngine(b);
            manifold m(nullptr, ea.placement, nullptr, eb.placement);
            ea.shape.Collide(m, eb.shape);

            ASSERT_EQ(m.contactCount > 0, gap < 0) << what << " gap " << gap;
            ASSERT_LE(m.contactCount, 2u) << what;
            if (m.contactCount == 0)
            {
                ++separate;
                continue;
            }
            ++overlapping;
            ASSERT_TRUE(std::isfinite(m.penetration)) << what;
            EXPECT_GE(m.penetration, 0.0f) << what;
            EXPECT_NEAR(std::hypot(m.normal.x, m.normal.y), 1.0, 1e-5) << what;
            EXPECT_EQ(m.normal.z, 0.0f) << what;
            // The normal is one of A's outward face normals, or one of B's reversed.
            EXPECT_TRUE(MatchesANormal(m.normal, OutwardNormals(cornersA), 1.0) ||
                        MatchesANormal(m.normal, OutwardNormals(cornersB), -1.0))
                << what;
            for (uint32_t i = 0; i < m.contactCount; ++i)
                EXPECT_TRUE(std::isfinite(m.contacts[i].x) && std::isfinite(m.contacts[i].y)) << what;

            // Exchanging the bodies mirrors the result unless the two depths tie.
            int32_t faceA = 0;
            int32_t faceB = 0;
            // The first shape supplies the faces, so penA is the depth by A's faces and penB by
            // B's. When they are close, rounding may choose a different reference face after the
            // exchange, and the results need not mirror.
            const float penA = LeastPenetrationFace(faceA, ea.shape, *ea.placement, eb.shape, *eb.placement);
            const float penB = LeastPenetrationFace(faceB, eb.shape, *eb.placement, ea.shape, *ea.placement);
            if (std::abs(penA - penB) < 1e-4f)
                continue;
            manifold swapped(nullptr, eb.placement, nullptr, ea.placement);
            eb.shape.Collide(swapped, ea.shape);
            ASSERT_EQ(swapped.contactCount, m.contactCount) << what;
            EXPECT_NEAR(swapped.normal.x, -m.normal.x, 1e-6) << what;
            EXPECT_NEAR(swapped.normal.y, -m.normal.y, 1e-6) << what;
            EXPECT_NEAR(swapped.penetration, m.penetration, 1e-6) << what;
            // Contacts are points in the world rather than directions, so unlike the normal they
            // keep their sign.
            for (uint32_t i = 0; i < m.contactCount; ++i)
                shapetest::ExpectNear4(swapped.contacts[i], m.contacts[i], 1e-6f, what);
        }
    }
    // The draws must exercise both outcomes in earnest.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(separate, 500);
}
