# The engine proper: the registries that name every subsystem's components, and the program.
add_library(polvane_engine STATIC
    engine/componentregistries.cpp
)
target_link_libraries(polvane_engine PUBLIC polvane_core)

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
    LIBS polvane_engine)
