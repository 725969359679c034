# Third-party libraries, all from Debian packages (tools/install-deps.sh). Their headers are
# system includes so that our -Werror never trips on them.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Threads REQUIRED)
# Debian's BulletConfig.cmake carries relative paths; the module finder works.
find_package(Bullet MODULE REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(sw::bullet INTERFACE IMPORTED)
target_include_directories(sw::bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(sw::bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship neither a CMake config nor a .pc file.
add_library(sw::recast INTERFACE IMPORTED)
target_include_directories(sw::recast SYSTEM INTERFACE /usr/include/recastnavigation)
target_link_libraries(sw::recast INTERFACE DetourCrowd Detour Recast)

add_library(sw::epoxy INTERFACE IMPORTED)
target_link_libraries(sw::epoxy INTERFACE PkgConfig::EPOXY)
add_library(sw::stb INTERFACE IMPORTED)
target_link_libraries(sw::stb INTERFACE PkgConfig::STB)
add_library(sw::imgui INTERFACE IMPORTED)
target_link_libraries(sw::imgui INTERFACE PkgConfig::IMGUI SDL2::SDL2 sw::epoxy ${CMAKE_DL_LIBS})

if(TARGET OpenAL::OpenAL)
else()
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  target_include_directories(OpenAL::OpenAL SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
  target_link_libraries(OpenAL::OpenAL INTERFACE ${OPENAL_LIBRARY})
endif()

find_package(GTest)
find_package(benchmark)
