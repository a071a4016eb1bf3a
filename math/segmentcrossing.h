#pragma once
// Where two segments cross, in x and y. The collider probes (landing, push-out, magnet
// rays) all ask this one question.
#include "math/vector4.h"

// True when segment p0-p1 crosses segment q0-q1: both parameters lie in [0, 1]. Parallel
// segments never cross, and a crossing that lands exactly on any of the four end points
// does not count, so a probe that merely touches a corner or starts on an edge is no
// hit. On a hit, `at` receives (x, y, 0, 0) of the crossing.
bool SegmentsCross(const vector4& p0, const vector4& p1, const vector4& q0, const vector4& q1, vector4& at);
