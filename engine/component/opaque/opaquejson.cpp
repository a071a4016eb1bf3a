#include "engine/component/opaque/opaquejson.h"

#include "engine/jsonread.h"

std::shared_ptr<component> opaqueJsonParser::Parse(const rapidjson::Value& v)
{
    return std::make_shared<opaqueJsonComponent>(v);
}

void opaqueJsonParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* opaque = dynamic_cast<const opaqueJsonComponent*>(c.get());
    if (!opaque || !document.IsObject())
        return;
    rapidjson::Value copy(opaque->value, document.GetAllocator());
    jsonwrite::AddValue(document, key.c_str(), copy, document.GetAllocator());
}
