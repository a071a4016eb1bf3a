# Gameplay (subsystem 5): the behaviours, the bundle's file format, the collision tables
# with their responses (and the collision-table reader that fills a table from them),
# and the behaviour system. The bundle itself and the type names are core (entities
# point a stored bundle's behaviours at themselves). The behaviours reach the engine's
# systems (physics, sound, the system manager), so the engine library builds these
# sources itself: gameplay keeps no library of its own and no cycle with the engine.
set(POLVANE_GAMEPLAY_SOURCES
    engine/behaviors/behavior.cpp
    engine/behaviors/createbehavior.cpp
    engine/behaviors/behaviorPlayer.cpp
    engine/behaviors/behaviorPlayerResponses.cpp
    engine/behaviors/behaviorPlayerDeath.cpp
    engine/behaviors/behaviorMovablePlatform.cpp
    engine/behaviors/behaviorCheckpoint.cpp
    engine/behaviors/behaviorArm.cpp
    engine/behaviors/behaviorArmResponses.cpp
    engine/behaviors/behaviorCamera.cpp
    engine/behaviors/behaviorAttractor.cpp
    engine/behaviors/behaviorRepeller.cpp
    engine/behaviors/behaviorTimer.cpp
    engine/behaviors/behaviorPickup.cpp
    engine/behaviors/behaviorTutorial_Image.cpp
    engine/behaviors/behaviorCredits.cpp
    engine/behaviors/collisiontablefactory.cpp
    engine/behaviors/buttonfunctorfactory.cpp
    engine/behaviors/buttonactions.cpp
    engine/component/behaviorbundle/behaviorbundleparser.cpp
    engine/component/collisiontable/collisiontableparser.cpp
    engine/systems/behaviorsystem.cpp
)

# The bundle and its format, the behaviours' copies, the collision tables.
polvane_add_tests(polvane_gameplay_tests
    SOURCES
        tests/engine/component/behaviorbundle/behaviorbundle_test.cpp
        tests/engine/component/behaviorbundle/behaviorbundleparser_test.cpp
        tests/engine/behaviors/behaviors_test.cpp
        tests/engine/component/collisiontable/collisiontable_test.cpp
    LIBS polvane_engine)

# The headless game every gameplay and editor test drives (tests/support/gameharness.h).
add_library(polvane_gameharness STATIC tests/support/gameharness.cpp)
target_link_libraries(polvane_gameharness PUBLIC polvane_engine GTest::gtest)
target_compile_definitions(polvane_gameharness PRIVATE POLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The behaviour system on its own and in the headless game; a behaviour giving its
# entity a polarity in a running game.
polvane_add_tests(polvane_behaviorsystem_tests
    SOURCES
        tests/engine/systems/behaviorsystem_test.cpp
        tests/engine/behaviors/changepolarity_test.cpp
    LIBS polvane_gameharness)

# The disc arm, the magnets that follow the player, the timer, tutorial pictures and
# credits, on the harness.
polvane_add_tests(polvane_arm_tests
    SOURCES
        tests/engine/behaviors/behaviorArm_test.cpp
        tests/engine/behaviors/behaviorAttractor_test.cpp
        tests/engine/behaviors/behaviorTimer_test.cpp
    LIBS polvane_gameharness)

# The game system on the harness: the title sequence, pause, focus and the editor switch.
polvane_add_tests(polvane_gamesystem_tests
    SOURCES
        tests/support/gameharness_test.cpp
        tests/engine/systems/gameflow_test.cpp
    LIBS polvane_gameharness)

# The player, its collision responses, its death and respawn, the camera, checkpoints,
# moving platforms and pickups, on the harness with scripted input.
polvane_add_tests(polvane_player_tests
    SOURCES
        tests/engine/behaviors/behaviorPlayer_test.cpp
        tests/engine/behaviors/behaviorPlayerResponses_test.cpp
        tests/engine/behaviors/behaviorPlayerDeath_test.cpp
        tests/engine/behaviors/behaviorCamera_test.cpp
        tests/engine/behaviors/behaviorMovablePlatform_test.cpp
        tests/engine/behaviors/behaviormissingparts_test.cpp
        tests/engine/behaviors/behaviorCheckpoint_test.cpp
        tests/platform/audio/audiotestsupport.cpp
    LIBS polvane_gameharness)

# The menus on the harness: the button grid, the button actions, the level summary and
# the volume texts, on fixture screens and tone banks.
polvane_add_tests(polvane_menus_tests
    SOURCES
        tests/platform/audio/audiotestsupport.cpp
        tests/engine/systems/buttonsystem_test.cpp
        tests/engine/behaviors/buttonactions_test.cpp
        tests/engine/systems/leveltransitionsystem_test.cpp
        tests/engine/systems/menuflow_test.cpp
    LIBS polvane_gameharness)

# The bundled game: every level and overlay loaded and run, and the story levels and the
# menus played through with recorded input.
polvane_add_tests(polvane_gamecontent_tests
    SOURCES
        tests/tools/levels/gamecontent_test.cpp
        tests/tools/levels/storyruns_test.cpp
    LIBS polvane_gameharness)

# A whole game tick on the physics benchmark's typical level with gameplay on it, beside
# the physics step alone (run the Release build from the repository root):
# <build>/bench/game_tick.
polvane_add_benchmark(game_tick SOURCES bench/game_tick.cpp bench/allocationcount.cpp LIBS polvane_engine)
set_target_properties(game_tick PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# The screenshots of the bundled game, played with real keys, kept as artefacts.
add_test(NAME polvane_game_screenshots
    COMMAND ${CMAKE_SOURCE_DIR}/tools/screenshots $<TARGET_FILE:polvane> ${CMAKE_BINARY_DIR}/artefacts/screenshots)
set_tests_properties(polvane_game_screenshots PROPERTIES TIMEOUT 400)
