# The engine proper: the registries that name every subsystem's components, and the program.
add_library(polvane_engine STATIC
    engine/componentregistries.cpp
    engine/systemmanager.cpp
    engine/engine.cpp
    engine/systems/graphicssystem.cpp
    engine/systems/entitygraphicssystem.cpp
    engine/systems/particlegraphicssystem.cpp
    engine/systems/leveleditorsystem.cpp
    engine/systems/inputsystem.cpp
    engine/systems/gamesystem.cpp
    engine/systems/physicssystem.cpp
    engine/systems/behaviorsystem.cpp
    engine/systems/animationsystem.cpp
    engine/systems/soundsystem.cpp
    engine/systems/positionalsoundsystem.cpp
    engine/systems/debugdrawsystem.cpp
    engine/systems/buttonsystem.cpp
    engine/systems/particlesystem.cpp
    engine/systems/parentingsystem.cpp
    engine/systems/animationsfxsystem.cpp
    engine/systems/animationparticlessystem.cpp
    engine/systems/interactiveparticlessystem.cpp
    engine/systems/leveltransitionsystem.cpp
)
target_link_libraries(polvane_engine PUBLIC polvane_core polvane_physics)

add_executable(polvane engine/main.cpp)
target_link_libraries(polvane PRIVATE polvane_engine)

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
        tests/math/vector4_test.cpp
        tests/engine/entitysystem_test.cpp
        tests/engine/systems/mailboxsystem_test.cpp
    LIBS polvane_engine)

# The system manager, the engine run and the systems under a fake clock, headless.
polvane_add_tests(polvane_engine_tests
    SOURCES
        tests/engine/systemmanager_test.cpp
        tests/engine/systemmanagerloop_test.cpp
        tests/engine/engine_test.cpp
        tests/engine/systems/gamesystem_test.cpp
        tests/engine/systems/standins_test.cpp
    LIBS polvane_engine)
