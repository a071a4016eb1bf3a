# Our own layers over SDL2, OpenGL, stb and the file system.
add_library(polvane_platform STATIC
    platform/fs/datapath.cpp
    platform/fs/datafile.cpp
    platform/fs/fileidentity.cpp
    platform/process/processclock.cpp
    platform/report/report.cpp
    platform/json/jsonfile.cpp
    platform/json/jsonread.cpp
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
# stb_image is built into platform/image for PNG alone, private to it; the system's stb
# library stays linked for the image writers of the tools and tests.
target_link_libraries(polvane_platform PRIVATE PkgConfig::STB)

polvane_add_tests(polvane_platform_tests
    SOURCES
        tests/platform/datapath_test.cpp
        tests/platform/fs/datafile_test.cpp
        tests/platform/fs/fileidentity_test.cpp
        tests/platform/process/processclock_test.cpp
        tests/platform/statustext_test.cpp
        tests/platform/window/sdltranslate_test.cpp
        tests/platform/window/messagequeue_test.cpp
        tests/platform/window/window_test.cpp
        tests/platform/gamepad/gamepad_test.cpp
        tests/platform/image/image_test.cpp
    LIBS polvane_platform)
