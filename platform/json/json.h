#pragma once
// The one way the program includes RapidJSON. Its assertions become reports through the
// log: every read is guarded before it touches a value, so a report here is a fault in
// our code, never a crash on a malformed file.
#define RAPIDJSON_HAS_STDSTRING 1

namespace jsonguard
{
void ReportAssertion(const char* expression);
} // namespace jsonguard

#define RAPIDJSON_ASSERT(x) ((x) ? (void)0 : ::jsonguard::ReportAssertion(#x))

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
