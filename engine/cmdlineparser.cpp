#include "engine/cmdlineparser.h"

#include <algorithm>

namespace CmdLineParser
{

optionBoolean editorOption;
optionBoolean physicsOption;
optionWithStringArg levelOption;

namespace
{

// Registers the program's options during static initialisation, before main runs.
const bool optionsRegistered = [] {
    RegisterOption("editor", &editorOption);
    RegisterOption("physics", &physicsOption);
    RegisterOption("level", &levelOption);
    return true;
}();

// The text up to the first space; the whole text (which then empties) without one.
// `end` receives the position of that space.
std::string TakeWord(std::string& text, std::string::size_type& end)
{
    end = text.find(' ');
    if (end == std::string::npos)
    {
        std::string word = std::move(text);
        text.clear();
        return word;
    }
    return text.substr(0, end);
}

} // namespace

std::map<std::string, cmdArg*>& Registry()
{
    static std::map<std::string, cmdArg*> registry;
    return registry;
}

void RegisterOption(const std::string& name, cmdArg* option)
{
    Registry()[name] = option;
}

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            text += ' ';
        text += argv[i] ? argv[i] : "";
    }
    return text;
}

void Parse(const std::string& commandLine)
{
    std::string text = commandLine;
    const std::map<std::string, cmdArg*> options = Registry();

    // Every pass erases at least the '-' it found, so the loop ends.
    while (!text.empty())
    {
        const std::string::size_type dash = text.find('-');
        if (dash == std::string::npos)
            break;
        text.erase(0, std::min(dash + 2, text.size()));

        std::string::size_type nameEnd = 0;
        const std::string name = TakeWord(text, nameEnd);
        const auto found = options.find(name);
        if (found == options.end() || !found->second)
            continue;

        cmdArg* option = found->second;
        option->Set();
        if (!option->TakesArgument())
            continue;

        if (nameEnd != std::string::npos)
            text.erase(0, nameEnd);
        text.erase(0, std::min<std::string::size_type>(1, text.size()));
        std::string::size_type argumentEnd = 0;
        option->SetArgument(TakeWord(text, argumentEnd));
    }
}

} // namespace CmdLineParser
