/*
 * Moves the settings that entity passes share between a handler and its shader-data object. On
 * reading, colour and blend state fall back to fixed defaults, while the other settings keep what
 * the handler already holds when their key is absent. On writing, WriteBlendStateId already
 * includes the common members, so a caller uses one of the two writers and not both.
 */
#include "engine/graphics/serializers/shaderhandlerserializer.h"

#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/jsonread.h"

std::shared_ptr<shaderHandler> ReadEntityShaderFields(const rapidjson::Value& shaderData,
                                                      const std::shared_ptr<shaderHandler>& handler,
                                                      const std::string& where)
{
    shaderdata::ReadBool(shaderData, "enabled", handler->enabled, where);
    // This default counts only when "color" is absent or no object. An object without "w" gives a
    // fourth component of 0: {"x": 1} is read as (1, 0, 0, 0).
    vector4 color{0.0f, 0.0f, 0.0f, 1.0f};
    shaderdata::ReadVector(shaderData, "color", color, where);
    // Has to follow ReadVector, which replaces the whole vector and would wipe out an alpha read
    // earlier.
    shaderdata::ReadFloat(shaderData, "alpha", color.w, where);
    handler->color = color;
    shaderdata::ReadInt(shaderData, "drawOrder", handler->drawOrder, where);
    shaderdata::ReadBool(shaderData, "warpable", handler->warpable, where);
    shaderdata::ReadBool(shaderData, "bloomable", handler->bloomable, where);
    shaderdata::ReadBool(shaderData, "treatedAsTransparent", handler->treatedAsTransparent, where);
    return handler;
}

void WriteEntityShaderFields(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
                             rapidjson::Document& document)
{
    auto& alloc = document.GetAllocator();
    jsonwrite::AddBool(shaderData, "enabled", handler->enabled, alloc);
    // The alpha travels as "w" here, which is why reading back needs no "alpha" key.
    rapidjson::Value color = jsonwrite::Vector4(handler->color, alloc);
    jsonwrite::AddValue(shaderData, "color", color, alloc);
    jsonwrite::AddInt(shaderData, "drawOrder", handler->drawOrder, alloc);
    jsonwrite::AddBool(shaderData, "warpable", handler->warpable, alloc);
    jsonwrite::AddBool(shaderData, "bloomable", handler->bloomable, alloc);
    jsonwrite::AddBool(shaderData, "treatedAsTransparent", handler->treatedAsTransparent, alloc);
}

void ReadBlendStateId(const rapidjson::Value& shaderData, const std::shared_ptr<entityShaderHandler>& handler,
                      const std::string& where)
{
    std::string name = "alpha";
    shaderdata::ReadString(shaderData, "blendStateID", name, where);
    handler->blendStateID = name;
}

void WriteBlendStateId(const std::shared_ptr<entityShaderHandler>& handler, rapidjson::Value& shaderData,
                       rapidjson::Document& document)
{
    WriteEntityShaderFields(handler, shaderData, document);
    jsonwrite::AddString(shaderData, "blendStateID", handler->blendStateID, document.GetAllocator());
}
