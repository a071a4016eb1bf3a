# Fuzz targets (tests/fuzz), one per reader, listed with their seeds in tests/fuzz/seeds.txt.
# With POLVANE_FUZZ each is a libFuzzer binary (tools/run-fuzz runs them); in every other
# build the same target is linked with a replay main, and CTest replays the seeds and the
# kept crash inputs (tests/fuzz/regressions/<name>) through it.
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds.txt fuzzLines REGEX "^[a-z]")
foreach(line IN LISTS fuzzLines)
    string(REPLACE " " ";" words "${line}")
    list(POP_FRONT words name)
    set(seeds)
    foreach(pattern IN LISTS words)
        file(GLOB found ${CMAKE_SOURCE_DIR}/${pattern})
        list(APPEND seeds ${found})
    endforeach()
    set(target polvane_fuzz_${name})
    add_executable(${target} tests/fuzz/${name}.cpp tests/fuzz/fuzzsupport.cpp)
    target_link_libraries(${target} PRIVATE polvane_engine)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(POLVANE_FUZZ)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        target_sources(${target} PRIVATE tests/fuzz/replay.cpp)
        add_test(NAME ${target}_replay
            COMMAND ${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name} ${seeds})
        set_tests_properties(${target}_replay PROPERTIES
            ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
    endif()
endforeach()
