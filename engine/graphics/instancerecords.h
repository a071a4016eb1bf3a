#pragma once
// The per-instance records of the instanced draws (input slot 1): four-float elements,
// tightly packed, matrices stored transposed so that each element is a column of the
// row-vector matrix.
#include "engine/component/transform/transform.h"
#include "math/matrix4.h"

#include <cstdint>

struct instanceRecord
{
    float world[4][4];  // WORLD0-3: the rows of the transposed world matrix
    float colorInst[4]; // COLORINST
    float coordSys[4];  // COORDSYS: x 1 for screen space, else 0
};
static_assert(sizeof(instanceRecord) == 96, "untextured records are 96 bytes");

struct texturedInstanceRecord
{
    float world[4][4];
    float colorInst[4];
    float coordSys[4];
    float texTrans[4][4]; // TEXTRANS0-3: the rows of the transposed texture matrix
};
static_assert(sizeof(texturedInstanceRecord) == 160, "textured records are 160 bytes");

// Readies a copy of an instance for drawing: a screen-space transform is put at depth 0
// with its x scale divided by `aspect` (the client width over height); a dirty world
// matrix is rebuilt.
void PrepareInstanceTransform(transform& t, float aspect);

// The record of an instance whose transform PrepareInstanceTransform has readied.
instanceRecord MakeInstanceRecord(transform& t, const vector4& color);
texturedInstanceRecord MakeTexturedInstanceRecord(transform& t, const vector4& color,
                                                  const matrix4& textureMatrix);
