# Engine core: entities, components, registries, transform, JSON files, the trace log.
add_library(polvane_core STATIC
    engine/entity.cpp
    engine/trace.cpp
    engine/filebeingread.cpp
    engine/entarchetypefactory.cpp
    engine/entitylists.cpp
    engine/cmdlineparser.cpp
    engine/clock.cpp
    engine/globals.cpp
    engine/windowglobals.cpp
    engine/entitysystem.cpp
    engine/systemmanagerlevels.cpp
    engine/systems/mailboxsystem.cpp
    engine/component/transform/transform.cpp
    engine/component/transform/transformparser.cpp
    engine/component/parent/parent.cpp
    engine/component/parent/parentparser.cpp
    engine/component/cameraweight/cameraweight.cpp
    engine/component/cameraweight/cameraweightparser.cpp
    engine/component/opaque/opaquejson.cpp
    engine/component/button/button.cpp
    engine/component/button/buttonparser.cpp
    # Entities point a stored bundle's behaviours at themselves, so the bundle is core.
    engine/component/behaviorbundle/behaviorbundle.cpp
    engine/behaviors/behaviortype.cpp
    math/vector4.cpp
    math/matrix4.cpp
)
target_link_libraries(polvane_core PUBLIC polvane_platform Threads::Threads)
