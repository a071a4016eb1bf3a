#include "engine/component/collisiontable/collisiontableparser.h"

#include "engine/behaviors/collisiontablefactory.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
// Data-file problems are logged under this category.
const char* const cTraceCategory = "not_claimed";

// The member as a string; a member of another type is reported and treated as absent.
bool ReadText(const rapidjson::Value& object, const char* member, std::string& out)
{
    const jsonread::Found found = jsonread::String(object, member, out);
    if (found == jsonread::Found::WrongType)
        Trace(0, std::string("ct_collision_table: \"") + member + "\" is not a string; the default is kept",
              cTraceCategory);
    return found == jsonread::Found::Ok;
}
} // namespace

std::shared_ptr<component> collisionTableParser::Parse(const rapidjson::Value& value)
{
    auto table = std::make_shared<collisionTable>();
    if (!value.IsObject())
    {
        Trace(0, "ct_collision_table: the value is not an object; the table \"NONE\" is used",
              cTraceCategory);
        return table;
    }
    std::string name;
    if (ReadText(value, "name", name))
    {
        // The registry is the same whenever it is built, so one serves every read.
        static const collisionTableFactory tables;
        if (const collisionResponseMap* responses = tables.Find(name))
            table->responses = *responses;
        table->name = name;
    }
    ReadText(value, "level", table->level);
    return table;
}

void collisionTableParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* table = dynamic_cast<const collisionTable*>(c.get());
    if (!table || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();
    rapidjson::Value object(rapidjson::kObjectType);
    jsonwrite::AddString(object, "name", table->name, alloc);
    if (table->name == "level trigger")
        jsonwrite::AddString(object, "level", table->level, alloc);
    jsonwrite::AddValue(document, ct::collisionTable, object, alloc);
}
