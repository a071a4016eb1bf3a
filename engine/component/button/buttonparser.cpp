#include "engine/component/button/buttonparser.h"

#include "engine/component/button/button.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
const char* const cTraceCategory = "not_claimed";

void Report(const std::string& what)
{
    Trace(0, std::string("ct_button: ") + what, cTraceCategory);
}
} // namespace

std::shared_ptr<component> buttonParser::Parse(const rapidjson::Value& value)
{
    auto b = std::make_shared<button>();
    if (!value.IsObject())
    {
        Report("the value is not an object; the button does nothing");
        return b;
    }
    if (jsonread::String(value, "functorID", b->functorID) == jsonread::Found::WrongType)
        Report("\"functorID\" is not a string; \"debugFunctor\" is used");
    if (jsonread::Bool(value, "isSelected", b->isSelected) == jsonread::Found::WrongType)
        Report("\"isSelected\" is not true or false; false is used");
    return b;
}

void buttonParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* b = dynamic_cast<const button*>(c.get());
    if (!b || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();
    rapidjson::Value object(rapidjson::kObjectType);
    jsonwrite::AddString(object, "functorID", b->functorID, alloc);
    jsonwrite::AddBool(object, "isSelected", b->isSelected, alloc);
    jsonwrite::AddValue(document, ct::button, object, alloc);
}
