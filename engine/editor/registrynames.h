#pragma once
// The names registered in the graphics registries the panels choose from, ascending.
#include <string>
#include <vector>

std::vector<std::string> ListMeshNames();
std::vector<std::string> ListBlendStateNames();
std::vector<std::string> ListSamplerStateNames();
