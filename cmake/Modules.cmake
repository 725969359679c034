# Helpers that keep the top-level list short: a module is the .cpp files of some folders.

function(sw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Werror)
endfunction()

# Every target of ours compiles the standard library and GLM headers once: sw_core builds the
# precompiled header and the others reuse it (they share its flags; extra definitions such as
# the tests' do not touch these headers).
function(sw_precompiled target)
  if(NOT SW_PCH)
    return()
  endif()
  # The header is built with this definition, and GCC uses it only where it is the same.
  target_compile_definitions(${target} PRIVATE SW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # GCC 12 forgets that the headers came from the system when it reads them precompiled, and
  # then reports its own string internals as overflowing (depending on, among others, how long
  # the source path is); bounds are checked at run time by the sanitizer pass.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-stringop-overread -Wno-restrict)
  endif()
  if(target STREQUAL "sw_core")
    target_precompile_headers(sw_core PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
  else()
    target_precompile_headers(${target} REUSE_FROM sw_core)
  endif()
endfunction()

# sw_module(name DIRS dir... PUBLIC_DEPS t... PRIVATE_DEPS t...)
function(sw_module name)
  cmake_parse_arguments(M "" "" "DIRS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources "")
  foreach(dir ${M_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    target_compile_definitions(${name} PRIVATE SW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    sw_warnings(${name})
    sw_precompiled(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_PUBLIC_DEPS})
  endif()
endfunction()

# One test program per folder of tests/ that holds .cpp files, named after its path
# (tests/engine/core -> test_engine_core). A test of an engine module links that module; the
# others link the game (tests/app and tests/flows the command line too, and only they wait for
# the executable, which they run).
function(sw_tests root)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(GLOB sources ${d}/*.cpp)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${d})
    string(REPLACE "/" "_" exe ${rel})
    string(REGEX REPLACE "^tests_" "test_" exe ${exe})
    if(exe STREQUAL "tests")
      set(exe test_misc)
    endif()
    set(lib sw_game)
    if(rel MATCHES "^tests/engine/([a-z_]+)")
      string(REGEX REPLACE "_.*" "" module ${CMAKE_MATCH_1})
      if(TARGET sw_${module})
        set(lib sw_${module})
      else()
        set(lib sw_core)
      endif()
    endif()
    if(rel MATCHES "^tests/(app|flows)")
      set(lib sw_app)
    endif()
    add_executable(${exe} ${sources})
    if(lib STREQUAL "sw_app")
      add_dependencies(${exe} stormwing)
    endif()
    target_link_libraries(${exe} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main
                                         nlohmann_json::nlohmann_json)
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE SW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              SW_BINARY_DIR="${PROJECT_BINARY_DIR}")
    sw_warnings(${exe})
    sw_precompiled(${exe})
    # The software GL driver keeps a few hundred bytes to the end of the process, in code
    # without frame pointers that no suppression can name: programs that draw skip the leak
    # check (they still get every other sanitizer check).
    if(SW_SANITIZE AND rel MATCHES "^tests/engine/(render|ui|platform)")
      target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/NoLeakCheck.cpp)
    endif()
    # The environment (offscreen video, silent audio, no ads) comes from `make test`.
    gtest_discover_tests(${exe} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES ENVIRONMENT "SW_TEST=1"
                         DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# One benchmark program per .cpp file in bench/.
function(sw_benches root)
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*.cpp)
  foreach(f ${sources})
    get_filename_component(n ${f} NAME_WE)
    # bench/physics.cpp links sw_physics (and raw Bullet, to compare); others the whole game.
    set(lib sw_game)
    if(TARGET sw_${n})
      set(lib sw_${n})
    endif()
    add_executable(bench_${n} ${f})
    target_link_libraries(bench_${n} PRIVATE ${lib} benchmark::benchmark benchmark::benchmark_main)
    if(n STREQUAL "physics")
      target_link_libraries(bench_${n} PRIVATE sw::bullet)
    elseif(n STREQUAL "nav")
      target_link_libraries(bench_${n} PRIVATE sw::recast)
    elseif(n STREQUAL "stress")
      # The stress scenes are played by the bot, as a player would.
      target_link_libraries(bench_${n} PRIVATE sw_app)
    endif()
    target_include_directories(bench_${n} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
    target_compile_definitions(bench_${n} PRIVATE SW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    sw_warnings(bench_${n})
    sw_precompiled(bench_${n})
  endforeach()
endfunction()
