# The panels driven through Dear ImGui frames by scripted mouse and keyboard input.
polvane_add_tests(polvane_editorpanels_tests
    SOURCES
        tests/engine/editor/imguidriver.cpp
        tests/engine/editor/smallpanels_test.cpp
        tests/engine/editor/soundpanel_test.cpp
        tests/engine/editor/shaderdatapanels_test.cpp
        tests/engine/editor/rendererpanel_test.cpp
        tests/engine/editor/particlepanels_test.cpp
        tests/engine/editor/animationpanel_test.cpp
        tests/engine/editor/placementpanels_test.cpp
        tests/engine/editor/behaviorspanel_test.cpp
    LIBS polvane_engine)
