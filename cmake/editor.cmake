# Level editor (subsystem 6): the panel registries and panels, the writers of level,
# archetype and level-list files, the edit history and the windows; the editor system
# itself is built with the engine's systems.
set(POLVANE_EDITOR_SOURCES
    engine/editor/panelregistries.cpp
    engine/editor/transformpanel.cpp
    engine/editor/parentpanel.cpp
    engine/editor/physicspanel.cpp
    engine/editor/entityfiles.cpp
    engine/editor/imguibinding.cpp
    engine/editor/editorhistory.cpp
    engine/editor/editorgizmo.cpp
    engine/editor/editorwindows.cpp
    engine/editor/editoractions.cpp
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
    engine/editor/particleemitterpanel.cpp
    engine/editor/animationparticlespanel.cpp
    engine/editor/animationpanel.cpp
    engine/editor/behavioreditors.cpp
    engine/editor/behaviorspanel.cpp
)

# The editor on the headless editor harness: its frame, shortcuts, camera, autosave and
# F5; the writers; the edit history and duplication; the panel registries.
polvane_add_tests(polvane_editor_tests
    SOURCES
        tests/engine/systems/leveleditorsystem_test.cpp
        tests/engine/editor/entityfiles_test.cpp
        tests/engine/editor/editorhistory_test.cpp
        tests/engine/editor/panelregistries_test.cpp
        tests/engine/editor/editorgizmo_test.cpp
        tests/engine/editor/editordialogs_test.cpp
        tests/engine/editor/sourcefiles_test.cpp
        tests/engine/editor/editorwindowdriver.cpp
        tests/engine/editor/editorwindows_test.cpp
    LIBS polvane_gameharness)
target_compile_definitions(polvane_editor_tests PRIVATE POLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The real program with --editor under a virtual X display: it draws, and closing it saves.
add_test(NAME polvane_editor_run
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/systems/run-editor.sh $<TARGET_FILE:polvane> ${CMAKE_SOURCE_DIR})
set_tests_properties(polvane_editor_run PROPERTIES TIMEOUT 180)

# The real program with --editor under a virtual X display, driven by real mouse and keys:
# an entity dragged with the gizmo and saved, F5 to play and back; screenshots kept as
# artefacts.
add_test(NAME polvane_editor_e2e
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/editor/run-editor-e2e.sh $<TARGET_FILE:polvane> ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/artefacts/editor)
set_tests_properties(polvane_editor_e2e PROPERTIES TIMEOUT 240)
