# The engine proper: the registries that name every subsystem's components, and the program.
add_library(polvane_engine STATIC
    engine/componentregistries.cpp
    engine/systemmanager.cpp
    engine/engine.cpp
    engine/startuptiming.cpp
    engine/lvlmngr.cpp
    engine/levelloader.cpp
    engine/archetypefiles.cpp
    engine/systems/graphicssystem.cpp
    engine/graphics/passlists.cpp
    engine/graphics/fullscreenpasses.cpp
    engine/graphics/debugdraw.cpp
    engine/graphics/transformdebugdraw.cpp
    engine/systems/entitygraphicssystem.cpp
    engine/systems/leveleditorsystem.cpp
    engine/systems/inputsystem.cpp
    engine/systems/gamesystem.cpp
    engine/systems/physicssystem.cpp
    engine/systems/debugdrawsystem.cpp
    engine/systems/buttonsystem.cpp
    engine/systems/parentingsystem.cpp
    engine/systems/leveltransitionsystem.cpp
    engine/mainwindow.cpp
    engine/input/keys.cpp
    engine/input/gamepadinput.cpp
    engine/input/inputflags.cpp
    ${POLVANE_GAMEPLAY_SOURCES}
    ${POLVANE_EDITOR_SOURCES}
)
target_link_libraries(polvane_engine PUBLIC polvane_core polvane_physics polvane_graphics polvane_audio polvane_animation)
target_link_libraries(polvane_engine PUBLIC PkgConfig::IMGUI)

add_executable(polvane engine/main.cpp)
target_link_libraries(polvane PRIVATE polvane_engine)
target_sources(polvane PRIVATE engine/levelloaderinstall.cpp)

polvane_add_tests(polvane_core_tests
    SOURCES
        tests/engine/entity_test.cpp
        tests/engine/factory_test.cpp
        tests/engine/componentregistries_test.cpp
        tests/engine/trace_test.cpp
        tests/engine/jsonfile_test.cpp
        tests/engine/jsonread_test.cpp
        tests/engine/component/transform/transform_test.cpp
        tests/engine/component/opaque/opaquejson_test.cpp
        tests/engine/component/button/buttonparser_test.cpp
        tests/engine/component/cameraweight/cameraweight_test.cpp
        tests/math/vector4_test.cpp
        tests/engine/entitysystem_test.cpp
        tests/engine/messagequeue_test.cpp
        tests/engine/systems/mailboxsystem_test.cpp
    LIBS polvane_engine)

# The system manager, the engine run and the systems under a fake clock, headless.
polvane_add_tests(polvane_engine_tests
    SOURCES
        tests/engine/systemmanager_test.cpp
        tests/engine/systemmanagerloop_test.cpp
        tests/engine/engine_test.cpp
        tests/engine/startuptiming_test.cpp
        tests/engine/systems/gamesystem_test.cpp
        tests/engine/systems/standins_test.cpp
    LIBS polvane_engine)

# The command line, the window procedure and the input system, on injected window
# messages, a fake pad and a fake clock.
polvane_add_tests(polvane_input_tests
    SOURCES
        tests/engine/cmdlineparser_test.cpp
        tests/engine/mainwindow_test.cpp
        tests/engine/input/keys_test.cpp
        tests/engine/input/gamepadinput_test.cpp
        tests/engine/systems/inputsystem_test.cpp
    LIBS polvane_engine)

# The graphics frame: render lists and their order, the full-screen passes, debug drawing,
# whole frames on hidden windows read back and compared.
polvane_add_tests(polvane_frame_tests
    SOURCES
        tests/engine/graphics/passlists_test.cpp
        tests/engine/graphics/debugdraw_test.cpp
        tests/engine/systems/graphicssystem_test.cpp
        tests/engine/systems/splashscreen_test.cpp
        tests/engine/systems/magnetdemo_test.cpp
    LIBS polvane_engine)
target_compile_definitions(polvane_frame_tests PRIVATE POLVANE_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")

# The real program on the bundled GameData under a virtual X display, on the splash screen
# and on the magnet demo; the screenshots it takes are kept in the build's artefacts folder.
add_test(NAME polvane_screenshot
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/systems/run-screenshot.sh $<TARGET_FILE:polvane> ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/artefacts/screenshot.png)
set_tests_properties(polvane_screenshot PROPERTIES TIMEOUT 180)
add_test(NAME polvane_demo_screenshot
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/systems/run-screenshot.sh $<TARGET_FILE:polvane> ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/artefacts/magnetdemo.png MagnetDemo)
set_tests_properties(polvane_demo_screenshot PROPERTIES TIMEOUT 180)

# One whole frame of a bundled level on the GL driver (run from the repository root).
polvane_add_benchmark(frame SOURCES bench/frame.cpp LIBS polvane_engine)
set_target_properties(frame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# A story level read by the level loader beside RapidJSON alone: <build>/bench/levelload.
polvane_add_benchmark(levelload SOURCES bench/levelload.cpp LIBS polvane_engine)
set_target_properties(levelload PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# A story level from the request to its first frame presented, in the running game on the GL
# driver, beside RapidJSON alone: <build>/bench/levelfirstframe.
polvane_add_benchmark(levelfirstframe SOURCES bench/levelfirstframe.cpp LIBS polvane_engine)
set_target_properties(levelfirstframe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# The real program under a virtual X display on a tiny GameData: it runs a few frames,
# quits on SIGTERM as on a closed window, exits with 0 and saves its window placement.
add_test(NAME polvane_smoke
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/smoke/run-smoke.sh $<TARGET_FILE:polvane> ${CMAKE_SOURCE_DIR})
set_tests_properties(polvane_smoke PROPERTIES TIMEOUT 180)

# The real program asked for its start-up figure (POLVANE_FIRST_FRAME=quit): it prints the
# time to its first presented frame and quits there with 0 (tools/startup-time uses it).
add_test(NAME polvane_first_frame
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/smoke/run-first-frame.sh $<TARGET_FILE:polvane> ${CMAKE_SOURCE_DIR})
set_tests_properties(polvane_first_frame PROPERTIES TIMEOUT 180)

# The real program on copies of the bundled GameData broken in the ways that once crashed,
# hung or exhausted it: each run quits on SIGTERM with 0 and a report in the log.
add_test(NAME polvane_broken_data
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/smoke/run-broken-data.sh $<TARGET_FILE:polvane> ${CMAKE_SOURCE_DIR})
set_tests_properties(polvane_broken_data PROPERTIES TIMEOUT 300)

# Levels, archetypes, the level list and parenting, on small GameData trees that each
# test builds in a temporary working directory.
polvane_add_tests(polvane_levels_tests
    SOURCES
        tests/engine/levelloader_test.cpp
        tests/engine/lvlmngr_test.cpp
        tests/engine/component/parent/parent_test.cpp
        tests/engine/systems/parentingsystem_test.cpp
    LIBS polvane_engine)

# The story-level load on its worker thread; also run under ThreadSanitizer.
polvane_add_tests(polvane_levelthread_tests
    SOURCES
        tests/engine/levelthread_test.cpp
    LIBS polvane_engine
    LABELS threads)
