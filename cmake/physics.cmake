# Physics and collision: shapes and the narrow phase (math/), the physics and
# collision-table components, and the physics debug drawer. The collision-table reader
# fills tables from the gameplay registry of responses, so it is built with gameplay.
add_library(polvane_physics STATIC
    math/placement.cpp
    math/segmentcrossing.cpp
    math/polygonshape.cpp
    math/narrowphase.cpp
    engine/component/physics/rigidbody.cpp
    engine/component/physics/collider.cpp
    engine/component/physics/collidercircle.cpp
    engine/component/physics/colliderpolygon.cpp
    engine/component/physics/physics.cpp
    engine/component/physics/physicsjsonread.cpp
    engine/component/physics/colliderparser.cpp
    engine/component/physics/physicsparser.cpp
    engine/component/physics/physicsscale.cpp
    engine/component/physics/physicsdebugdraw.cpp
    engine/component/collisiontable/collisiontable.cpp
    # The physics step: shapes placed once per step, the step itself, its solver.
    math/placedshape.cpp
    engine/systems/physicsstep.cpp
    engine/systems/physicsstepbroadphase.cpp
    engine/systems/physicsstepsolver.cpp
)
target_link_libraries(polvane_physics PUBLIC polvane_core)

polvane_add_tests(polvane_physics_tests
    SOURCES
        tests/math/polygonshape_test.cpp
        tests/math/narrowphase_test.cpp
        tests/math/narrowphase_fuzz_test.cpp
        tests/math/segmentcrossing_test.cpp
        tests/engine/component/physics/physics_test.cpp
        tests/engine/component/physics/colliderqueries_test.cpp
        tests/engine/component/physics/physicsparser_test.cpp
        tests/engine/component/physics/physicsdebugdraw_test.cpp
    LIBS polvane_physics)

# The physics step: the narrow phase over placed shapes against the one over shapes, and
# the step over small scenes.
polvane_add_tests(polvane_physicsstep_tests
    SOURCES
        tests/math/placedshape_test.cpp
        tests/engine/systems/physicsstep_test.cpp
        tests/engine/systems/physicsstepbroadphase_test.cpp
        tests/engine/systems/physicsstepcache_test.cpp
    LIBS polvane_physics)

# The physics system in a live system manager, headless.
polvane_add_tests(polvane_physicssystem_tests
    SOURCES
        tests/engine/systems/physicssystem_test.cpp
    LIBS polvane_engine)

# The physics step on a typical level, a pile and growing scenes (run the Release build):
# <build>/bench/physics_step.
polvane_add_benchmark(physics_step SOURCES bench/physics_step.cpp bench/allocationcount.cpp LIBS polvane_physics)
set_target_properties(physics_step PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# The physics step side by side with Box2D on the same scenes (run the Release build, pinned
# to one core): <build>/bench/physics_box2d. Box2D serves this benchmark alone.
find_package(box2d QUIET)
if(box2d_FOUND)
    polvane_add_benchmark(physics_box2d SOURCES bench/physics_box2d.cpp LIBS polvane_physics box2d::box2d)
    set_target_properties(physics_box2d PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
else()
    message(STATUS "Box2D not found: the side-by-side physics benchmark is not built")
endif()
