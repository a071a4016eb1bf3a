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
)
target_link_libraries(polvane_animation PUBLIC polvane_core polvane_physics polvane_graphics)

polvane_add_tests(polvane_animation_tests
    SOURCES
        tests/math/random_test.cpp
        tests/engine/component/animation/animation_test.cpp
        tests/engine/component/animation/animationparser_test.cpp
        tests/engine/component/animationparticles/animationparticles_test.cpp
    LIBS polvane_animation)
