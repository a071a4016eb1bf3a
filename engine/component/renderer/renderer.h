#pragma once
// How an entity is drawn ("ct_renderer"): the mesh, and the passes drawn with it, one
// shader handler per ShadingType, walked in ascending type order. A copy owns copies of
// the handlers; two renderers compare by their values.
#include "engine/component.h"
#include "engine/graphics/shaderhandler.h"
#include "engine/graphics/shadingtype.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class renderer : public component
{
public:
    using handlerMap = std::map<ShadingType, std::shared_ptr<shaderHandler>>;

    // One default Color pass; mesh "unitSquare", draw order 0.
    renderer();
    // Shares the given handler objects; mesh "unitSquare", draw order 0.
    explicit renderer(const handlerMap& handlers);
    // Copies the mesh and draw order and stores a clone of every handler.
    renderer(const renderer& other);
    renderer& operator=(const renderer&) = delete;

    std::shared_ptr<component> Clone() const override;
    // True when the mesh, the draw order or the number of passes differ, or when, walked
    // in type order, a position holds another type or a handler that differs.
    bool Differs(const component& other) const override;

    // Stores a new default handler of the type, replacing any held; MagFieldLines also
    // replaces the MagnetEffect pass, which it reads. Types outside 0 to 7 are reported
    // and change nothing.
    void AddShaderType(ShadingType type);
    // Sets the pass's enabled flag; a type not held changes nothing.
    void SetShaderEnabled(ShadingType type, bool enabled);
    void SetAllShadersEnabled(bool enabled);

    handlerMap shaders;
    std::string meshID = "unitSquare";
    int32_t drawOrder = 0; // kept with the component; draws are ordered by their passes
};

// A default handler of a renderer pass type, or null outside 0 to 7.
std::shared_ptr<shaderHandler> MakeDefaultHandler(ShadingType type);
