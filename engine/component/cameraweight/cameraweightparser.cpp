#include "engine/component/cameraweight/cameraweightparser.h"

#include "engine/component/cameraweight/cameraweight.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
const char* const cTraceCategory = "not_claimed";

void Report(const std::string& what)
{
    Trace(0, std::string("ct_cameraWeight: ") + what, cTraceCategory);
}

void ReadLock(const rapidjson::Value& value, const char* name, bool& lock)
{
    if (jsonread::Bool(value, name, lock) == jsonread::Found::WrongType)
        Report(std::string("\"") + name + "\" is not true or false; true is used");
}
} // namespace

std::shared_ptr<component> cameraWeightParser::Parse(const rapidjson::Value& value)
{
    auto w = std::make_shared<cameraWeight>();
    if (!value.IsObject())
    {
        Report("the value is not an object; both axes are locked at the zone's centre");
        return w;
    }
    ReadLock(value, "xLock", w->xLock);
    ReadLock(value, "yLock", w->yLock);
    if (const rapidjson::Value* offset = jsonread::Member(value, "ofset"))
    {
        if (offset->IsObject())
            w->offset = jsonread::Vector4(*offset);
        else
            Report("\"ofset\" is not an object; (0, 0) is used");
    }
    return w;
}

void cameraWeightParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* w = dynamic_cast<const cameraWeight*>(c.get());
    if (!w || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();
    rapidjson::Value object(rapidjson::kObjectType);
    jsonwrite::AddBool(object, "xLock", w->xLock, alloc);
    jsonwrite::AddBool(object, "yLock", w->yLock, alloc);
    rapidjson::Value offset = jsonwrite::Vector4(w->offset, alloc, 2);
    jsonwrite::AddValue(object, "ofset", offset, alloc);
    jsonwrite::AddValue(document, ct::cameraWeight, object, alloc);
}
