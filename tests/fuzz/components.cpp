// Every component parser through its round trip: each member of the input whose name is
// a component key is read, written, read again from what was written and written again.
// The second writing must equal the first (a save loses nothing a load gave), and what a
// parser read must always be writable.
#include "engine/componentregistries.h"
#include "platform/json/jsonfile.h"
#include "platform/json/jsonread.h"
#include "tests/fuzz/fuzzsupport.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The component written under its key, as text; empty when there was nothing to write.
std::string WriteAsText(objectParser& parser, const std::shared_ptr<component>& c, const std::string& key,
                        bool& writable)
{
    rapidjson::Document document;
    document.SetObject();
    parser.Write(c, document);
    const rapidjson::Value* member = jsonread::Member(document, key.c_str());
    if (!member)
        return {};
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writable = member->Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    rapidjson::Document input;
    if (!ParseJson(fuzzsupport::AsString(data, size), input) || !input.IsObject())
        return 0;
    for (const auto& member : input.GetObject())
    {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        objectParser* parser = FindParser(key);
        if (!parser)
            continue;
        const std::shared_ptr<component> first = parser->Parse(member.value);
        if (!first)
            continue;
        bool writable = true;
        const std::string written = WriteAsText(*parser, first, key, writable);
        if (!writable)
        {
            std::fprintf(stderr, "%s: what was read cannot be written: %s\n", key.c_str(), written.c_str());
            std::abort();
        }
        if (written.empty())
            continue;
        rapidjson::Document reread;
        if (!ParseJson(written, reread))
            std::abort();
        const std::shared_ptr<component> second = parser->Parse(reread);
        const std::string rewritten = second ? WriteAsText(*parser, second, key, writable) : std::string();
        if (rewritten != written)
        {
            std::fprintf(stderr, "%s: a round trip changed\n  %s\ninto\n  %s\n", key.c_str(), written.c_str(),
                         rewritten.c_str());
            std::abort();
        }
    }
    return 0;
}
