/*
 * Turns an instance's transform, colour and optional texture matrix into the packed record the
 * vertex stage reads. PrepareInstanceTransform must run first, and once per copy, since it changes
 * the transform in place.
 */
#include "engine/graphics/instancerecords.h"

#include <cstring>

namespace
{

void WriteTransposed(float out[4][4], const matrix4& m)
{
    // Rows and columns swap: the translation a row-vector matrix keeps in m[3][0..2] lands in
    // out[0..2][3].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = m.m[c][r];
}

} // namespace

void PrepareInstanceTransform(transform& t, float aspect)
{
    if (t.coordSystem == coordinateSystem::Screen)
    {
        t.position.z = 0.0f;
        // Cancels the stretch of a wide window: at 1920 by 1080 an x scale of 1 becomes 0.5625. A
        // second call would divide again.
        t.scale.x /= aspect;
        // The fields were written directly, so GetWorld has to be told that its stored matrix is
        // stale.
        t.dirty = true;
    }
    t.GetWorld();
}

instanceRecord MakeInstanceRecord(transform& t, const vector4& color)
{
    instanceRecord record;
    WriteTransposed(record.world, t.GetWorld());
    record.colorInst[0] = color.x;
    record.colorInst[1] = color.y;
    record.colorInst[2] = color.z;
    record.colorInst[3] = color.w;
    record.coordSys[0] = t.coordSystem == coordinateSystem::Screen ? 1.0f : 0.0f;
    record.coordSys[1] = record.coordSys[2] = record.coordSys[3] = 0.0f;
    return record;
}

texturedInstanceRecord MakeTexturedInstanceRecord(transform& t, const vector4& color,
                                                  const matrix4& textureMatrix)
{
    const instanceRecord base = MakeInstanceRecord(t, color);
    texturedInstanceRecord record;
    std::memcpy(record.world, base.world, sizeof record.world);
    std::memcpy(record.colorInst, base.colorInst, sizeof record.colorInst);
    std::memcpy(record.coordSys, base.coordSys, sizeof record.coordSys);
    WriteTransposed(record.texTrans, textureMatrix);
    return record;
}
