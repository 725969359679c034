# The scene loader's fuzz target, built by `make fuzz` in a build folder of its own: clang with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer on everything it links.
option(SW_FUZZ "Build fuzz_scene, the scene loader's fuzz target (clang with libFuzzer)" OFF)

if(SW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SW_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)

  function(sw_fuzz_targets)
    add_executable(fuzz_scene ${PROJECT_SOURCE_DIR}/tools/fuzz_scene.cpp)
    target_link_libraries(fuzz_scene PRIVATE sw_game)
    target_link_options(fuzz_scene PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(fuzz_scene PRIVATE SW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    sw_warnings(fuzz_scene)
  endfunction()
  # After the modules it links are defined.
  cmake_language(DEFER CALL sw_fuzz_targets)
endif()
