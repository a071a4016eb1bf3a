#include "engine/component/parent/parentparser.h"

#include "engine/component/parent/parent.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
const char* const cTraceCategory = "not_claimed";

void Report(const std::string& what)
{
    Trace(0, std::string("ct_parent: ") + what, cTraceCategory);
}

// The offset only counts when all four members are numbers; anything less is a typo
// that a partial read would hide.
vector4 ReadOffset(const rapidjson::Value& object)
{
    const char* const names[4] = {"x", "y", "z", "w"};
    float values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (jsonread::Float(object, names[i], values[i]) != jsonread::Found::Ok)
        {
            Report("\"offset\" needs the numbers \"x\", \"y\", \"z\" and \"w\"; (0, 0, 0, 0) is used");
            return vector4{0, 0, 0, 0};
        }
    return vector4{values[0], values[1], values[2], values[3]};
}
} // namespace

std::shared_ptr<component> parentParser::Parse(const rapidjson::Value& value)
{
    auto p = std::make_shared<parent>();
    if (!value.IsObject())
    {
        Report("the value is not an object; no parent is set");
        return p;
    }
    if (jsonread::String(value, "parent", p->parentName) == jsonread::Found::WrongType)
        Report("\"parent\" is not a string; no parent is set");
    if (const rapidjson::Value* offset = jsonread::Member(value, "offset"))
        p->offset = ReadOffset(*offset);
    if (jsonread::Bool(value, "relativeToParent", p->relativeToParent) == jsonread::Found::WrongType)
        Report("\"relativeToParent\" is not true or false; false is used");
    return p;
}

void parentParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* p = dynamic_cast<const parent*>(c.get());
    if (!p || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();

    std::string name = "none";
    if (const entity* resolved = LiveParent(*p))
        name = resolved->name;
    else if (!p->parentName.empty())
        name = p->parentName;

    rapidjson::Value object(rapidjson::kObjectType);
    jsonwrite::AddString(object, "parent", name, alloc);
    rapidjson::Value offset = jsonwrite::Vector4(p->offset, alloc);
    jsonwrite::AddValue(object, "offset", offset, alloc);
    jsonwrite::AddBool(object, "relativeToParent", p->relativeToParent, alloc);
    jsonwrite::AddValue(document, ct::parent, object, alloc);
}
