# Rendering and effects (subsystem 3): the GPU objects of the process and the registries
# of blend states, samplers and render targets.
add_library(polvane_graphics STATIC
    engine/graphics/blendstatefactory.cpp
    engine/graphics/d3dglobals.cpp
    engine/graphics/graphicsdevice.cpp
    engine/graphics/rendertargetfactory.cpp
    engine/graphics/samplerstatefactory.cpp
)
target_link_libraries(polvane_graphics PUBLIC polvane_core polvane_gpu)

polvane_add_tests(polvane_graphics_tests
    SOURCES
        tests/engine/graphics/blendstatefactory_test.cpp
        tests/engine/graphics/graphicsdevice_test.cpp
        tests/engine/graphics/rendertargetfactory_test.cpp
        tests/engine/graphics/samplerstatefactory_test.cpp
    LIBS polvane_graphics)
