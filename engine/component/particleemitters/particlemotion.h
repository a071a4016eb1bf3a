#pragma once
// The per-particle part of an emitter's update (particleEmitter::UpdateSlots), which runs
// the slots in groups as wide as the processor's widest float vectors, every width giving
// the same floats. For tests, the widths can be chosen.
#include <vector>

// For tests. The group widths the update can use on this processor, widest first.
std::vector<int> ParticleLaneWidths();

// For tests. Every update from now on uses groups of this width, one of the widths above;
// 0 goes back to the widest.
void UseParticleLaneWidth(int width);
