# Our own layers over SDL2, OpenGL, stb and the file system.
add_library(polvane_platform STATIC
    platform/fs/datapath.cpp
    platform/status/statustext.cpp
    platform/window/messagebox.cpp
    platform/window/messagequeue.cpp
    platform/window/sdltranslate.cpp
    platform/window/window.cpp
    platform/window/clipboard.cpp
    platform/gamepad/gamepad.cpp
    platform/image/image.cpp
)
target_link_libraries(polvane_platform PUBLIC PkgConfig::SDL2)
target_link_libraries(polvane_platform PRIVATE PkgConfig::STB)

polvane_add_tests(polvane_platform_tests
    SOURCES
        tests/platform/datapath_test.cpp
        tests/platform/statustext_test.cpp
        tests/platform/window/sdltranslate_test.cpp
        tests/platform/window/messagequeue_test.cpp
        tests/platform/window/window_test.cpp
        tests/platform/gamepad/gamepad_test.cpp
        tests/platform/image/image_test.cpp
    LIBS polvane_platform)
