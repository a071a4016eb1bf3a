# The GPU layer over OpenGL (platform/gpu): Direct3D 11's concepts as the renderer uses them.
add_library(polvane_gpu STATIC
    platform/gpu/context.cpp
    platform/gpu/device.cpp
    platform/gpu/devicestate.cpp
    platform/gpu/resources.cpp
    platform/gpu/status.cpp
    platform/gpu/swapchain.cpp
)
target_link_libraries(polvane_gpu PUBLIC polvane_platform PkgConfig::EPOXY PkgConfig::SDL2)

polvane_add_tests(polvane_gpu_tests
    SOURCES
        tests/platform/gpu/binding_test.cpp
        tests/platform/gpu/device_test.cpp
        tests/platform/gpu/output_test.cpp
        tests/platform/gpu/swapchain_test.cpp
    LIBS polvane_gpu)
