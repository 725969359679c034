# The fuzz targets, built by `make fuzz` in a build folder of its own: clang with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer on everything they link.
option(SW_FUZZ "Build the fuzz targets fuzz_scene, fuzz_input, fuzz_store (clang with libFuzzer)" OFF)

if(SW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SW_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)

  # fuzz_scene: the scene loader; fuzz_input: the recording reader; fuzz_store: saved values.
  # One entry source, built once for each with the case it runs.
  function(sw_fuzz_targets)
    foreach(target scene input store)
      string(SUBSTRING ${target} 0 1 first)
      string(TOUPPER ${first} first)
      string(SUBSTRING ${target} 1 -1 rest)
      add_executable(fuzz_${target} ${PROJECT_SOURCE_DIR}/tools/fuzz_target.cpp)
      target_link_libraries(fuzz_${target} PRIVATE sw_app)
      target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
      target_compile_definitions(fuzz_${target} PRIVATE SW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                        SW_FUZZ_CASE=Run${first}${rest})
      target_include_directories(fuzz_${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      sw_warnings(fuzz_${target})
    endforeach()
  endfunction()
  # After the modules it links are defined.
  cmake_language(DEFER CALL sw_fuzz_targets)
endif()
