# Sprite animation and particles (subsystem 3): the animation, particle-emitter and
# animation-particle components with their JSON, the particle simulation, the systems
# that drive them, and the particle code's random generator.
add_library(polvane_animation STATIC
    math/random.cpp
    engine/component/animation/animation.cpp
    engine/component/animation/animationsheet.cpp
    engine/component/animation/animationparser.cpp
    engine/component/animationparticles/animationparticles.cpp
    engine/component/animationparticles/animationparticlesparser.cpp
    engine/component/particleemitters/particleemitter.cpp
    engine/component/particleemitters/particlecollision.cpp
    engine/component/particleemitters/particlemotion.cpp
    engine/component/particleemitters/particleemitterbundle.cpp
    engine/component/particleemitters/particleemitterbundleparser.cpp
    engine/systems/animationsystem.cpp
    engine/systems/particlesystem.cpp
    engine/systems/animationparticlessystem.cpp
    engine/systems/interactiveparticlessystem.cpp
    engine/systems/particlegraphicssystem.cpp
)
target_link_libraries(polvane_animation PUBLIC polvane_core polvane_physics polvane_graphics)

polvane_add_tests(polvane_animation_tests
    SOURCES
        tests/math/random_test.cpp
        tests/engine/component/animation/animation_test.cpp
        tests/engine/component/animation/animationparser_test.cpp
        tests/engine/component/animationparticles/animationparticles_test.cpp
        tests/engine/component/particleemitters/particleemitter_test.cpp
        tests/engine/component/particleemitters/travelangle_test.cpp
        tests/engine/component/particleemitters/particleemitterparser_test.cpp
        tests/engine/systems/animationsystem_test.cpp
        tests/engine/systems/particlesystems_test.cpp
        tests/engine/systems/interactiveparticlessystem_test.cpp
        tests/engine/systems/particlegraphicssystem_test.cpp
    LIBS polvane_animation)

# <build>/bench/particles.
polvane_add_benchmark(particles SOURCES bench/particles.cpp LIBS polvane_animation)
set_target_properties(particles PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
