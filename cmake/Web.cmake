# Third-party libraries for the web build (emscripten): the C/C++ ones built for WebAssembly from
# Debian's source packages by tools/web/build-libs.sh into SW_WEB_PREFIX, the header-only ones
# from their Debian packages, OpenAL and GLES 3 from emscripten itself. The targets carry the
# same names as the desktop's, so the modules do not know which build they are in.
set(SW_WEB_PREFIX "" CACHE PATH "Where tools/web/build-libs.sh put the web libraries")
if(NOT EXISTS "${SW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SW_WEB_PREFIX=${SW_WEB_PREFIX} holds no web libraries: run `make web`")
endif()
set(P ${SW_WEB_PREFIX})
set(H ${SW_WEB_PREFIX}/include-headeronly)

function(sw_web_lib name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(L_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
  endif()
  if(L_LIBS)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
  if(L_DEFS)
    target_compile_definitions(${name} INTERFACE ${L_DEFS})
  endif()
  if(L_LINK)
    target_link_options(${name} INTERFACE ${L_LINK})
  endif()
endfunction()

# The standard-name coroutine header and the GL header shim come first on every target.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web)

sw_web_lib(glm::glm INCLUDES ${H} DEFS GLM_FORCE_SILENT_WARNINGS)
sw_web_lib(sw::fmt INCLUDES ${H} DEFS FMT_HEADER_ONLY)
sw_web_lib(spdlog::spdlog INCLUDES ${H} LIBS sw::fmt DEFS SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
           SPDLOG_NO_THREAD_ID)
sw_web_lib(nlohmann_json::nlohmann_json INCLUDES ${H})
sw_web_lib(CLI11::CLI11 INCLUDES ${H})
sw_web_lib(SQLite::SQLite3 INCLUDES ${P}/include LIBS ${P}/lib/libsqlite3.a)
sw_web_lib(SDL2::SDL2 INCLUDES ${P}/include ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
sw_web_lib(OpenAL::OpenAL LINK -lopenal)
sw_web_lib(sw::bullet INCLUDES ${P}/include/bullet
           LIBS ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a)
sw_web_lib(sw::recast INCLUDES ${P}/include/recastnavigation
           LIBS ${P}/lib/libDetourCrowd.a ${P}/lib/libDetour.a ${P}/lib/libRecast.a)
sw_web_lib(sw::epoxy LINK -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
sw_web_lib(sw::stb INCLUDES ${H}/stb)
sw_web_lib(sw::imgui INCLUDES ${P}/include/imgui LIBS ${P}/lib/libimgui.a SDL2::SDL2 sw::epoxy)

# Debian's libstb ships its implementations compiled for the desktop only; the web build
# compiles the same headers' implementations once.
add_library(sw_web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb_impl.c)
target_include_directories(sw_web_stb SYSTEM PRIVATE ${H}/stb)
target_link_libraries(sw::stb INTERFACE sw_web_stb)

# The toolchain keeps coroutines under std::experimental, which it warns of on every use.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# Exceptions are caught where the code catches them (the scene loader, the command line, a
# component hook that throws). The browser's way of catching (through JavaScript) costs about
# three times the frame in every function that might unwind, so only the files that hold a
# `catch` are built with it: an exception thrown elsewhere still reaches their handlers, it
# merely skips the destructors on its way (nothing the game recovers from relies on them). The
# precompiled header is built without it, so these files go without.
option(SW_WEB_CATCH "Catch C++ exceptions in the web build (off: a throw stops the page)" ON)
if(SW_WEB_CATCH)
  add_link_options(-fexceptions)
endif()
function(sw_web_exceptions)
  if(NOT SW_WEB_CATCH)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
  foreach(f ${sources})
    file(STRINGS ${f} catches REGEX "catch \\(")
    if(catches)
      set_source_files_properties(${f} DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -fexceptions
                                  SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

set(SW_WEB_SITE_DIR "${PROJECT_BINARY_DIR}/site" CACHE PATH "Where the web page is assembled")
set(SW_WEB_PAGE ${PROJECT_SOURCE_DIR}/src/engine/platform/web/site)

# The game as a page: stormwing.js + stormwing.wasm + stormwing.data (the data folder and the
# UI font, at the paths the desktop reads them from) beside the page's own files.
function(sw_web_site target)
  set(font /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SW_WEB_SITE_DIR}
                                             SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=4194304
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/engine/platform/web/web_platform.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${font}/DejaVuSans.ttf@${font}/DejaVuSans.ttf"
    "SHELL:--preload-file ${font}/DejaVuSans-Bold.ttf@${font}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/src/engine/platform/web/web_platform.js)
  # The page's own files are copied and the offline copy stamped on every build (cheap), so an
  # edit of the page alone reaches the site too.
  file(GLOB page CONFIGURE_DEPENDS ${SW_WEB_PAGE}/*)
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${SW_WEB_SITE_DIR}/
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/web/stamp-site.py ${SW_WEB_SITE_DIR}
    DEPENDS ${target} VERBATIM)
endfunction()
