# Gameplay (subsystem 5): declared by its issue.

# The headless game every gameplay and editor test drives (tests/support/gameharness.h).
add_library(polvane_gameharness STATIC tests/support/gameharness.cpp)
target_link_libraries(polvane_gameharness PUBLIC polvane_engine GTest::gtest)
target_compile_definitions(polvane_gameharness PRIVATE POLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The game system on the harness: the title sequence, pause, focus and the editor switch.
polvane_add_tests(polvane_gamesystem_tests
    SOURCES
        tests/support/gameharness_test.cpp
    LIBS polvane_gameharness)
