#pragma once
// The serializers of the renderer's passes: each reads its pass's shader-data member from a
// whole renderer object and writes it back into one. They hold no state.
#include "engine/graphics/shaderhandler.h"
#include "engine/json.h"

#include <memory>
#include <string>

class shaderHandlerSerializer
{
public:
    virtual ~shaderHandlerSerializer() = default;

    // A new handler read from the serializer's member of `rendererObject`; the type's
    // default handler when the member is absent (or, reported, not an object). Never null.
    virtual std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) = 0;

    // Fills `shaderData` (a fresh empty object) with the handler's settings and moves it
    // into `rendererObject` under the serializer's member. A handler this serializer does
    // not write (see Writes) adds nothing.
    virtual void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
                       rapidjson::Value& rendererObject, rapidjson::Document& document) = 0;

    // Whether the handler is of the class this serializer writes. The renderer writer
    // leaves out a pass that is not, rather than write data that reads back differently.
    virtual bool Writes(const shaderHandler& handler) const = 0;
};

// The serializers of the entity passes whose data carries keys of their own.
class entitySDSerializer : public shaderHandlerSerializer
{
public:
    // Reads the type's own keys from a shader-data object into an existing handler.
    virtual void ReadEntityShaderData(const rapidjson::Value& shaderData,
                                      const std::shared_ptr<shaderHandler>& handler) = 0;
};

// The members every entity pass shares. `where` names the shader-data member in reports.
//
// Reads "enabled", then the colour ("color", (0, 0, 0, 1) when absent, which is stored
// whatever the handler held; "alpha" replaces its fourth component), then "drawOrder",
// "warpable", "bloomable" and "treatedAsTransparent". Returns the handler.
std::shared_ptr<shaderHandler> ReadEntityShaderFields(const rapidjson::Value& shaderData,
                                                      const std::shared_ptr<shaderHandler>& handler,
                                                      const std::string& where = "shader data");

// Adds "enabled", "color" {x, y, z, w}, "drawOrder", "warpable", "bloomable" and
// "treatedAsTransparent", in this order; "alpha" is never written.
void WriteEntityShaderFields(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
                             rapidjson::Document& document);

// Sets blendStateID from "blendStateID", or to "alpha" when the key is absent.
void ReadBlendStateId(const rapidjson::Value& shaderData, const std::shared_ptr<entityShaderHandler>& handler,
                      const std::string& where = "shader data");

// The common members, then "blendStateID".
void WriteBlendStateId(const std::shared_ptr<entityShaderHandler>& handler, rapidjson::Value& shaderData,
                       rapidjson::Document& document);
