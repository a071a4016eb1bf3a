/*
 * Turns the JSON objects of circle and polygon colliders into collider instances and back. Reading
 * starts from defaults, reports bad values and still returns a collider, leaving the constructors
 * to derive the placed shape. Writing stores the unplaced geometry beside the model transform, so
 * that a later read can derive the placement again. Colliders read here have no owner yet, so
 * their mass waits until a physics component takes them.
 */
#include "engine/component/physics/colliderparser.h"

#include "engine/component/physics/physicsjsonread.h"
#include "engine/component/transform/transformparser.h"
#include "engine/jsonread.h"

#include <string>
#include <vector>

namespace
{
const char* const cCircleWhere = "ct_colliderCircle";
const char* const cPolygonWhere = "ct_colliderPolygon";

void WriteModelTransform(const transform& t, rapidjson::Document& document, rapidjson::Value& object)
{
    rapidjson::Value model(rapidjson::kObjectType);
    WriteTransform(t, document, model);
    jsonwrite::AddValue(object, "modelTransform", model, document.GetAllocator());
}

void WriteFlags(const collider& c, rapidjson::Document& document, rapidjson::Value& object)
{
    jsonwrite::AddBool(object, "isGhost", c.isGhost, document.GetAllocator());
    jsonwrite::AddBool(object, "isInteractableParts", c.isInteractableParts, document.GetAllocator());
}

// The points the polygon is built from, or none when the array holds something that is
// not a point; reports what it had to correct.
std::vector<vector4> ReadPoints(const rapidjson::Value& object)
{
    int32_t count = 0;
    physicsjson::ReadInt(object, "vertexCount", count, cPolygonWhere);
    // A negative count has to be cleared before the cast to size_t below: -1 would turn into a
    // huge number, be cut to the array's length and take every point instead of none.
    if (count < 0)
    {
        physicsjson::Report(cPolygonWhere, "\"vertexCount\" is negative; no points are taken");
        count = 0;
    }

    const rapidjson::Value* array = jsonread::Member(object, "vertexArray");
    if (array && !array->IsArray())
    {
        physicsjson::Report(cPolygonWhere, "\"vertexArray\" is not an array; no points are taken");
        return {};
    }
    // A missing array counts as length 0, so the loop below never dereferences the null pointer. A
    // count of 6 with 4 entries becomes 4, while 3 with 5 entries takes the first 3 unreported.
    const size_t available = array ? array->Size() : 0;
    if (static_cast<size_t>(count) > available)
    {
        physicsjson::Report(cPolygonWhere, "\"vertexCount\" " + std::to_string(count) + " exceeds the " +
                                               std::to_string(available) + " entries of \"vertexArray\"; " +
                                               std::to_string(available) + " are taken");
        count = static_cast<int32_t>(available);
    }

    std::vector<vector4> points(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i)
    {
        // One bad entry drops the whole list, since the remaining points could form a different
        // hull. The empty result makes the colliderPolygon constructor fall back to the unit
        // square.
        if (!physicsjson::ReadVectorValue((*array)[static_cast<rapidjson::SizeType>(i)], points[i]))
        {
            physicsjson::Report(cPolygonWhere, "\"vertexArray\" entry " + std::to_string(i) +
                                                   " is not a point of finite numbers; no points are taken");
            return {};
        }
    }
    return points;
}
} // namespace

std::shared_ptr<colliderCircle> ReadColliderCircle(const rapidjson::Value& object)
{
    float radius = 1.0f;
    bool isGhost = false;
    bool isInteractableParts = false;
    transform model;
    physicsjson::ReadFloat(object, "radius", radius, cCircleWhere);
    physicsjson::ReadBool(object, "isGhost", isGhost, cCircleWhere);
    physicsjson::ReadBool(object, "isInteractableParts", isInteractableParts, cCircleWhere);
    physicsjson::ReadTransformMember(object, "modelTransform", model, cCircleWhere);
    auto c = std::make_shared<colliderCircle>(radius, model, isGhost, isInteractableParts);
    // The negated comparison also catches NaN. The circle is returned all the same: radius 2 with
    // a model scale x of -1 gives a scaled radius of -1 and only a report.
    if (!(c->circleShape.scaledRadius > 0.0f))
        physicsjson::Report(cCircleWhere, "the circle has no positive size (\"radius\" times the model scale x); "
                                          "such a circle cannot collide properly");
    return c;
}

std::shared_ptr<colliderPolygon> ReadColliderPolygon(const rapidjson::Value& object)
{
    bool isGhost = false;
    bool isInteractableParts = false;
    transform model;
    const std::vector<vector4> points = ReadPoints(object);
    physicsjson::ReadBool(object, "isGhost", isGhost, cPolygonWhere);
    physicsjson::ReadBool(object, "isInteractableParts", isInteractableParts, cPolygonWhere);
    physicsjson::ReadTransformMember(object, "modelTransform", model, cPolygonWhere);
    return std::make_shared<colliderPolygon>(points, model, isGhost, isInteractableParts);
}

void WriteColliderCircle(const colliderCircle& c, rapidjson::Document& document, rapidjson::Value& object)
{
    // The unscaled radius is written because reading applies the model scale again. Radius 2 under
    // scale x 3 has a scaled radius of 3; storing that 3 would read back as 4.5.
    jsonwrite::AddFloat(object, "radius", c.circleShape.radius, document.GetAllocator());
    WriteFlags(c, document, object);
    WriteModelTransform(c.circleShape.modelTransform, document, object);
}

void WriteColliderPolygon(const colliderPolygon& c, rapidjson::Document& document, rapidjson::Value& object)
{
    auto& alloc = document.GetAllocator();
    // Model vertices, not placed ones, because reading applies the model transform written below
    // to them again.
    const auto& points = c.polygonShape.modelVertices;
    jsonwrite::AddInt(object, "vertexCount", static_cast<int64_t>(points.size()), alloc);
    rapidjson::Value array(rapidjson::kArrayType);
    for (const vector4& p : points)
        array.PushBack(jsonwrite::Vector4(p, alloc, 2), alloc);
    jsonwrite::AddValue(object, "vertexArray", array, alloc);
    WriteFlags(c, document, object);
    WriteModelTransform(c.polygonShape.modelTransform, document, object);
}
