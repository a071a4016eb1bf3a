# Audio (subsystem 4): the sound and frame-triggered effect components, the sound system
# that owns the sound engine, the distance parameters, and the engine's names for the
# sound engine's objects.
add_library(polvane_audio STATIC
    engine/audio/guidslist.cpp
    engine/audio/soundfactory.cpp
    engine/component/sound/sound.cpp
    engine/component/sound/soundparser.cpp
    engine/component/animationsfx/animationsfx.cpp
    engine/component/animationsfx/animationsfxparser.cpp
    engine/systems/soundsystem.cpp
    engine/systems/positionalsoundsystem.cpp
    engine/systems/animationsfxsystem.cpp
)
# polvane_animation for the animation component whose frames trigger the effects.
target_link_libraries(polvane_audio PUBLIC polvane_core polvane_soundengine polvane_animation)

# On fixture banks of pure tones built in a temporary working directory, rendered through
# the sound engine's manual output and measured.
polvane_add_tests(polvane_audio_tests
    SOURCES
        tests/platform/audio/audiotestsupport.cpp
        tests/engine/audio/soundfixture.cpp
        tests/engine/audio/guidslist_test.cpp
        tests/engine/component/sound/sound_test.cpp
        tests/engine/component/sound/soundparser_test.cpp
        tests/engine/component/animationsfx/animationsfx_test.cpp
        tests/engine/systems/soundsystem_test.cpp
        tests/engine/systems/soundsystemmusic_test.cpp
        tests/engine/systems/positionalsoundsystem_test.cpp
        tests/engine/systems/animationsfxsystem_test.cpp
    LIBS polvane_audio polvane_engine) # the engine for its component registries

# The sound system with the level-loading thread, the main thread and the mixer thread at
# once; also run under ThreadSanitizer.
polvane_add_tests(polvane_audio_thread_tests
    SOURCES
        tests/platform/audio/audiotestsupport.cpp
        tests/engine/audio/soundfixture.cpp
        tests/engine/systems/soundsystemthreads_test.cpp
    LIBS polvane_audio
    LABELS threads)
