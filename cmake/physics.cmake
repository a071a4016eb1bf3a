# Physics and collision: shapes and the narrow phase (math/), the physics and
# collision-table components, and the physics debug drawer.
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
    engine/component/collisiontable/collisiontableparser.cpp
    # Stands in for the gameplay registry of collision tables until gameplay provides it.
    engine/behaviors/collisiontablefactory.cpp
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
        tests/engine/component/collisiontable/collisiontable_test.cpp
    LIBS polvane_physics)
