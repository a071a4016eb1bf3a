#pragma once
// The renderer object, stored as "ct_renderer" and as a particle emitter's
// "particleRender": {"meshID", "drawOrder", "shaderList": [{"shadingType": n}, ...], and
// one shader-data member per listed type}.
#include "engine/component/renderer/renderer.h"
#include "engine/json.h"
#include "engine/objectparser.h"

// Reads a renderer object. Without "shaderList" the renderer holds one plain
// shaderHandler under Color, which draws nothing; with it, each listed type's serializer
// reads its pass from the whole object (a later entry of one type replaces an earlier
// one; entries without "shadingType" are skipped, those naming no pass type are reported
// and skipped). Afterwards every pass carries the type it is stored under, and a
// MagFieldLines pass comes with a MagnetEffect pass, which both magnet draws read.
// A value that is no object is reported and gives the default renderer.
renderer ReadRenderer(const rapidjson::Value& object);

// The same, into a new shared renderer that owns the handlers read.
std::shared_ptr<renderer> ReadSharedRenderer(const rapidjson::Value& object);

// Adds "meshID", "drawOrder", "shaderList" (the held types in ascending order) and each
// pass's shader data in that order to `target`. A renderer holding only the plain
// handler of a list-less object is written without "shaderList", so that it reads back
// the same; a pass of a class its type's serializer does not write is reported and left
// out of both the list and the data.
void WriteRenderer(const renderer& r, rapidjson::Document& document, rapidjson::Value& target);

class rendererParser : public objectParser
{
public:
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;
    // Adds the renderer's object to the document's root as "ct_renderer".
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
