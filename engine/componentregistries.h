#pragma once
// The registries of component types: which keys files may hold and how each is read and
// written, and how the editor makes an empty component of a key.
#include "engine/allocator.h"
#include "engine/factory.h"
#include "engine/objectparser.h"

#include <memory>
#include <string>

class ParserFactory : public factory<std::string, std::shared_ptr<objectParser>>
{
public:
    ParserFactory(); // the thirteen parsers, in their registration order
};

class EmptyObjFactory : public factory<std::string, std::shared_ptr<allocatorBase>>
{
public:
    EmptyObjFactory(); // the twelve creatable keys
};

extern ParserFactory parserFactory;
extern EmptyObjFactory emptyObjFactory;

// Whether files may hold a component under `key`; never adds the key.
bool IsComponentKey(const std::string& key);

// The parser of a component key, or null; never adds the key.
objectParser* FindParser(const std::string& key);
