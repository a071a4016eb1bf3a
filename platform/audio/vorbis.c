// The Ogg Vorbis decoder, built here from its single-file source rather than taken from
// the system's stb library, so that it is compiled (and, for fuzzing, instrumented) with
// the project's own flags. Every caller hands it a memory arena of its own.
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
