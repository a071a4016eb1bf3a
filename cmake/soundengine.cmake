# The studio-style sound engine over SDL audio (platform/audio): banks in our own JSON
# format, events, instances, buses, the mixer, WAV (SDL) and Ogg Vorbis (stb_vorbis).
add_library(polvane_soundengine STATIC
    platform/audio/bankfile.cpp
    platform/audio/core.cpp
    platform/audio/handles.cpp
    platform/audio/mixer.cpp
    platform/audio/output.cpp
    platform/audio/pcm.cpp
    platform/audio/system.cpp
    platform/audio/vorbis.c
)
# The decoder's own source is third-party code: its warnings are not ours to mend.
set_source_files_properties(platform/audio/vorbis.c PROPERTIES COMPILE_OPTIONS "-w")
# polvane_platform for the data-file opener, the guarded JSON readers and the report sink.
target_include_directories(polvane_soundengine SYSTEM PRIVATE ${STB_INCLUDE_DIRS})
target_link_libraries(polvane_soundengine PUBLIC PkgConfig::SDL2 polvane_platform Threads::Threads)

polvane_add_tests(polvane_soundengine_tests
    SOURCES
        tests/platform/audio/audiotestsupport.cpp
        tests/platform/audio/decode_test.cpp
        tests/platform/audio/bank_test.cpp
        tests/platform/audio/playback_test.cpp
        tests/platform/audio/bus_test.cpp
        tests/platform/audio/parameter_test.cpp
        tests/platform/audio/lifetime_test.cpp
        tests/platform/audio/output_test.cpp
        tests/platform/audio/shippedbanks_test.cpp
    LIBS polvane_soundengine polvane_core) # the trace log, whose reports the tests catch
target_compile_definitions(polvane_soundengine_tests PRIVATE
    AUDIO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/platform/audio/data")

# The sound engine's calls from many threads while its mixer thread runs; also run under
# ThreadSanitizer.
polvane_add_tests(polvane_soundengine_thread_tests
    SOURCES
        tests/platform/audio/audiotestsupport.cpp
        tests/platform/audio/threads_test.cpp
    LIBS polvane_soundengine polvane_core
    LABELS threads)
target_compile_definitions(polvane_soundengine_thread_tests PRIVATE
    AUDIO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/platform/audio/data")
