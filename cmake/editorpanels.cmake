# The level editor's component panels, kept in a library of their own over the engine.
add_library(polvane_editorpanels STATIC
    engine/editor/combolist.cpp
    engine/editor/collisiontablepanel.cpp
    engine/editor/buttonpanel.cpp
    engine/editor/cameraweightpanel.cpp
    engine/editor/soundpanel.cpp
    engine/editor/registrynames.cpp
    engine/editor/texturepicker.cpp
    engine/editor/shaderdatacommon.cpp
    engine/editor/colorsdpanel.cpp
    engine/editor/texturesdpanel.cpp
    engine/editor/textsdpanel.cpp
    engine/editor/huesdpanel.cpp
    engine/editor/bloomsdpanel.cpp
    engine/editor/magnetsdpanel.cpp
    engine/editor/fieldlinessdpanel.cpp
    engine/editor/rendererpanel.cpp
    engine/editor/shaderdatapanellookup.cpp
    engine/editor/particleemitterpanel.cpp
    engine/editor/animationparticlespanel.cpp
)
target_link_libraries(polvane_editorpanels PUBLIC polvane_engine)

# The panels driven through Dear ImGui frames by scripted mouse and keyboard input.
polvane_add_tests(polvane_editorpanels_tests
    SOURCES
        tests/engine/editor/imguidriver.cpp
        tests/engine/editor/smallpanels_test.cpp
        tests/engine/editor/soundpanel_test.cpp
        tests/engine/editor/shaderdatapanels_test.cpp
        tests/engine/editor/rendererpanel_test.cpp
        tests/engine/editor/particlepanels_test.cpp
    LIBS polvane_editorpanels)
