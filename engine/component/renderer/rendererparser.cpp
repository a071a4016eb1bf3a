/*
 * Converts between the JSON renderer object and a renderer. Reading first collects the pass types
 * from "shaderList", then lets the serializer of each type read its own data from the whole
 * renderer object, and finally repairs what the passes need from each other. Writing filters the
 * passes first, then stores the list and the data of the same passes. A renderer holding just one
 * plain Color handler is stored without a list, and a missing list reads back as exactly that.
 */
#include "engine/component/renderer/rendererparser.h"

#include "engine/componentkeys.h"
#include "engine/graphics/serializers/rendererserializationfactory.h"
#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/jsonread.h"

#include <typeinfo>
#include <vector>

namespace
{
const char* const cWhere = "renderer object";

// Shared by ReadRenderer and ReadSharedRenderer, which differ only in how they hand the result
// over. The initial values apply when the object lacks the member.
struct rendererParts
{
    renderer::handlerMap handlers;
    std::string meshID = "unitSquare";
    int32_t drawOrder = 0;
};

// The types named by "shaderList", in list order.
std::vector<ShadingType> ReadShaderList(const rapidjson::Value& list)
{
    std::vector<ShadingType> types;
    if (!list.IsArray())
    {
        shaderdata::Report(cWhere, "\"shaderList\" is not an array; the renderer holds no passes");
        return types;
    }
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        const rapidjson::Value& element = list[i];
        const std::string where = "\"shaderList\" element " + std::to_string(i);
        if (!element.IsObject())
        {
            shaderdata::Report(where, "the element is not an object; it is skipped");
            continue;
        }
        int32_t value = 0;
        // An element without the member is skipped silently, before ReadInt is asked for it.
        if (!jsonread::Member(element, "shadingType"))
            continue;
        if (!shaderdata::ReadInt(element, "shadingType", value, where))
            continue;
        // The number may match no enumerator at this point; the serializer lookup is what filters
        // it, so a 9 is reported and dropped.
        const auto type = static_cast<ShadingType>(value);
        if (!rendererSerializationFactory.FindSerializer(type))
        {
            shaderdata::Report(where, "\"shadingType\" " + std::to_string(value) +
                                          " names no renderer pass (0 to 7); it is skipped");
            continue;
        }
        types.push_back(type);
    }
    return types;
}

// The passes rely on these when they draw: each finds itself under its own type, and the
// magnet ring's mesh is built from the MagnetEffect pass.
void RepairInvariants(renderer::handlerMap& handlers)
{
    // The loop needs a handler in every entry, as it sets the type without testing for null.
    for (auto& [type, handler] : handlers)
        handler->shadingType = type;
    // Runs after the whole list is read, so a MagnetEffect pass listed later than MagFieldLines
    // keeps its stored data and is not replaced by a default.
    if (handlers.count(ShadingType::MagFieldLines) && !handlers.count(ShadingType::MagnetEffect))
        handlers[ShadingType::MagnetEffect] = MakeDefaultHandler(ShadingType::MagnetEffect);
}

rendererParts ReadParts(const rapidjson::Value& object)
{
    rendererParts parts;
    shaderdata::ReadString(object, "meshID", parts.meshID, cWhere);
    shaderdata::ReadInt(object, "drawOrder", parts.drawOrder, cWhere);

    const rapidjson::Value* list = jsonread::Member(object, "shaderList");
    // Only an absent list gets the plain handler. A list that is empty or of the wrong type leaves
    // the renderer with no passes at all.
    if (!list)
    {
        // A plain handler draws nothing: a renderer stored without passes stays invisible.
        parts.handlers[ShadingType::Color] = std::make_shared<shaderHandler>();
        return parts;
    }
    // Each serializer gets the renderer object, not the list element, because the pass data is
    // stored beside the list. A type listed twice is read twice and ends up as one pass.
    for (ShadingType type : ReadShaderList(*list))
        if (shaderHandlerSerializer* serializer = rendererSerializationFactory.FindSerializer(type))
            parts.handlers[type] = serializer->Read(object);
    RepairInvariants(parts.handlers);
    return parts;
}

bool IsPlainHandlerOnly(const renderer& r)
{
    if (r.shaders.size() != 1)
        return false;
    // Safe to dereference only because the size was found to be 1. The exact class is compared,
    // since a cast to shaderHandler would also accept the drawing handlers derived from it.
    const auto& [type, handler] = *r.shaders.begin();
    return type == ShadingType::Color && handler && typeid(*handler) == typeid(shaderHandler);
}
} // namespace

renderer ReadRenderer(const rapidjson::Value& object)
{
    if (!object.IsObject())
    {
        // The default renderer has a real Color pass, so this case is visible, unlike an object
        // without "shaderList".
        shaderdata::Report(cWhere, "the value is not an object; the default renderer is used");
        return renderer();
    }
    rendererParts parts = ReadParts(object);
    renderer r(parts.handlers);
    r.meshID = parts.meshID;
    r.drawOrder = parts.drawOrder;
    return r;
}

std::shared_ptr<renderer> ReadSharedRenderer(const rapidjson::Value& object)
{
    if (!object.IsObject())
    {
        shaderdata::Report(cWhere, "the value is not an object; the default renderer is used");
        return std::make_shared<renderer>();
    }
    rendererParts parts = ReadParts(object);
    // Built in place, so the component holds the very handlers the serializers returned and not
    // clones of them.
    auto r = std::make_shared<renderer>(parts.handlers);
    r->meshID = parts.meshID;
    r->drawOrder = parts.drawOrder;
    return r;
}

void WriteRenderer(const renderer& r, rapidjson::Document& document, rapidjson::Value& target)
{
    auto& alloc = document.GetAllocator();
    jsonwrite::AddString(target, "meshID", r.meshID, alloc);
    jsonwrite::AddInt(target, "drawOrder", r.drawOrder, alloc);
    // The mesh and draw order are already written by now; leaving out "shaderList" is what marks
    // the renderer as invisible for ReadParts.
    if (IsPlainHandlerOnly(r))
        return;

    struct writable
    {
        ShadingType type;
        shaderHandlerSerializer* serializer;
        // Points into the map of `r`, which stays unchanged for the whole call, so the pointer
        // remains valid.
        const std::shared_ptr<shaderHandler>* handler;
    };
    // Collected before anything is written so that the list and the data cannot disagree: with
    // three passes of which one is refused, two elements and two sets of data are written.
    std::vector<writable> passes;
    for (const auto& [type, handler] : r.shaders)
    {
        shaderHandlerSerializer* serializer = rendererSerializationFactory.FindSerializer(type);
        // The order of the tests matters, as Writes may be asked only when both the serializer and
        // the handler exist.
        if (!serializer || !handler || !serializer->Writes(*handler))
        {
            shaderdata::Report(cWhere, "the pass under type " + std::to_string(static_cast<int32_t>(type)) +
                                           " is not of the class that type stores; it is not written");
            continue;
        }
        passes.push_back({type, serializer, &handler});
    }

    rapidjson::Value list(rapidjson::kArrayType);
    for (const writable& pass : passes)
    {
        rapidjson::Value element(rapidjson::kObjectType);
        jsonwrite::AddInt(element, "shadingType", static_cast<int32_t>(pass.type), alloc);
        list.PushBack(element, alloc);
    }
    jsonwrite::AddValue(target, "shaderList", list, alloc);

    for (const writable& pass : passes)
    {
        // A new object for each pass, so no member of one pass carries over into the next.
        rapidjson::Value shaderData(rapidjson::kObjectType);
        pass.serializer->Write(*pass.handler, shaderData, target, document);
    }
}

std::shared_ptr<component> rendererParser::Parse(const rapidjson::Value& value)
{
    // Never null: bad input still gives a default renderer.
    return ReadSharedRenderer(value);
}

void rendererParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* r = dynamic_cast<const renderer*>(c.get());
    // A component of another class, a null one or a document that is not an object leaves the
    // document untouched.
    if (!r || !document.IsObject())
        return;
    rapidjson::Value object(rapidjson::kObjectType);
    WriteRenderer(*r, document, object);
    jsonwrite::AddValue(document, ct::renderer, object, document.GetAllocator());
}
