# Rendering and effects (subsystem 3): the GPU objects of the process and the registries
# of blend states, samplers and render targets.
add_library(polvane_graphics STATIC
    engine/graphics/blendstatefactory.cpp
    engine/graphics/d3dglobals.cpp
    engine/graphics/graphicsdevice.cpp
    engine/graphics/rendertargetfactory.cpp
    engine/graphics/samplerstatefactory.cpp
    engine/graphics/camera.cpp
    engine/graphics/mesh.cpp
    engine/graphics/shader.cpp
    engine/graphics/shaderfactory.cpp
    engine/graphics/postprocesspasses.cpp
    engine/graphics/texturefactory.cpp
    engine/graphics/instancerecords.cpp
    engine/graphics/instancedrawing.cpp
    engine/graphics/shaderhandler.cpp
    engine/graphics/colorshaderhandler.cpp
    engine/graphics/textureshaderhandler.cpp
    engine/graphics/text.cpp
    engine/graphics/magnethandlers.cpp
    engine/graphics/screenpasshandlers.cpp
    engine/graphics/bloompasses.cpp
    engine/graphics/screenbounds.cpp
    engine/component/renderer/renderer.cpp
    math/viewmath.cpp
)
target_link_libraries(polvane_graphics PUBLIC polvane_core polvane_gpu)
target_link_libraries(polvane_graphics PUBLIC glm::glm)

# The shader programs of GameData/CompiledShaders are GLSL source, one stage per file
# (the stage from the name's _VS or _PS); every build checks each of them.
find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)
file(GLOB polvane_shader_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GameData/CompiledShaders/*.cso)
set(polvane_shader_stamps)
foreach(source ${polvane_shader_sources})
    get_filename_component(shader_name ${source} NAME_WE)
    if(shader_name MATCHES "_VS$")
        set(shader_stage vert)
    else()
        set(shader_stage frag)
    endif()
    set(stamp ${CMAKE_BINARY_DIR}/shaders/${shader_name}.checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${GLSLANG_VALIDATOR} -S ${shader_stage} ${source}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${source}
        COMMENT "Checking shader ${shader_name}"
        VERBATIM)
    list(APPEND polvane_shader_stamps ${stamp})
endforeach()
add_custom_target(polvane_shaders ALL DEPENDS ${polvane_shader_stamps})
add_dependencies(polvane_graphics polvane_shaders)

polvane_add_tests(polvane_graphics_tests
    SOURCES
        tests/engine/graphics/blendstatefactory_test.cpp
        tests/engine/graphics/graphicsdevice_test.cpp
        tests/engine/graphics/rendertargetfactory_test.cpp
        tests/engine/graphics/samplerstatefactory_test.cpp
        tests/engine/graphics/camera_test.cpp
        tests/engine/graphics/culling_test.cpp
        tests/engine/graphics/screenbounds_test.cpp
        tests/engine/graphics/mesh_test.cpp
        tests/engine/graphics/shaderfactory_test.cpp
        tests/engine/graphics/texturefactory_test.cpp
        tests/engine/graphics/instancerecords_test.cpp
        tests/engine/graphics/colorpass_test.cpp
        tests/engine/graphics/texturepass_test.cpp
        tests/engine/graphics/text_test.cpp
        tests/engine/component/renderer/renderer_test.cpp
    LIBS polvane_graphics)

# The renderer object and every pass's shader data in JSON; CPU only.
target_sources(polvane_graphics PRIVATE
    engine/graphics/serializers/shaderdatafields.cpp
    engine/graphics/serializers/shaderhandlerserializer.cpp
    engine/graphics/serializers/colorserializer.cpp
    engine/graphics/serializers/textureserializer.cpp
    engine/graphics/serializers/textserializer.cpp
    engine/graphics/serializers/magneticeffectserializer.cpp
    engine/graphics/serializers/fieldlineseffectserializer.cpp
    engine/graphics/serializers/postprochueserializer.cpp
    engine/graphics/serializers/bloomserializer.cpp
    engine/graphics/serializers/rendererserializationfactory.cpp
    engine/component/renderer/rendererparser.cpp
)
polvane_add_tests(polvane_renderer_json_tests
    SOURCES
        tests/engine/graphics/serializers/rendererserializationfactory_test.cpp
        tests/engine/component/renderer/rendererread_test.cpp
        tests/engine/component/renderer/rendererwrite_test.cpp
        tests/engine/component/renderer/renderermalformed_test.cpp
        tests/engine/graphics/warpshaderfile_test.cpp
    LIBS polvane_graphics)
polvane_add_tests(polvane_renderer_registration_tests
    SOURCES tests/engine/component/renderer/rendererparser_test.cpp
    LIBS polvane_engine)

# The magnet, field-line and bloom passes and the shader programs against the engine's blocks.
polvane_add_tests(polvane_effects_tests
    SOURCES
        tests/engine/graphics/shaderprograms_test.cpp
        tests/engine/graphics/magnetpass_test.cpp
        tests/engine/graphics/bloompass_test.cpp
    LIBS polvane_graphics)
