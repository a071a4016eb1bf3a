// Rewrites entity files (archetypes or level entities) in the form the program's own
// writers give them, so that hand-made content is what an editor save would write.
//
// Usage: polvane_entformat FILE...   (each file is rewritten in place)
// Every report the parsers make is printed; any report or failure makes the exit status 1.
#include "tools/entformat/entityfile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i)
    {
        std::vector<std::string> problems;
        const bool written = entformat::WriteBack(argv[i], argv[i], problems);
        for (const std::string& p : problems)
            std::fprintf(stderr, "entformat: %s\n", p.c_str());
        ok = ok && written && problems.empty();
    }
    if (argc < 2)
        std::fprintf(stderr, "usage: polvane_entformat FILE...\n");
    return ok ? 0 : 1;
}
