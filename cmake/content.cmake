# The bundled game's pictures, sprite sheets and sounds are made from code. The
# "regenerate" targets rewrite the committed files in GameData; the test makes them
# afresh in a temporary folder and fails when they differ from what is committed.
add_executable(polvane_art
    tools/art/main.cpp
    tools/art/canvas.cpp
    tools/art/lettering.cpp
    tools/art/motif.cpp
    tools/art/basics.cpp
    tools/art/screens.cpp
    tools/art/player.cpp
    tools/art/props.cpp
    tools/art/interface.cpp
    tools/art/particles.cpp)
target_link_libraries(polvane_art PRIVATE PkgConfig::STB)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_custom_target(polvane_regenerate_art
    COMMAND polvane_art ${CMAKE_SOURCE_DIR}/GameData/Assets/Art
    COMMENT "Remaking GameData/Assets/Art from tools/art"
    VERBATIM)
add_custom_target(polvane_regenerate_sound
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/soundbanks/generate.py
    COMMENT "Remaking GameData/Sound from tools/soundbanks"
    VERBATIM)
add_custom_target(polvane_regenerate_content DEPENDS polvane_regenerate_art polvane_regenerate_sound)

add_test(NAME polvane_generated_content
    COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/check-generated.sh $<TARGET_FILE:polvane_art> ${Python3_EXECUTABLE}
            ${CMAKE_SOURCE_DIR})
set_tests_properties(polvane_generated_content PROPERTIES TIMEOUT 300)

# Entity files in the form the program's writers give them (tools/entformat), and the
# test that the bundled archetypes are in that form and carry what the game looks up.
add_library(polvane_entformat_lib STATIC tools/entformat/entityfile.cpp)
target_link_libraries(polvane_entformat_lib PUBLIC polvane_engine)
add_executable(polvane_entformat tools/entformat/main.cpp)
target_link_libraries(polvane_entformat PRIVATE polvane_entformat_lib)
polvane_add_tests(polvane_content_tests
    SOURCES
        tests/tools/archetypes_test.cpp
        tests/tools/archetypescene_test.cpp
    LIBS polvane_entformat_lib polvane_gameharness)
