# Debian 12's Bullet CMake config carries relative paths and names a missing library, so the
# module finder is used and wrapped in a target of our own.
find_package(Bullet MODULE REQUIRED)
add_library(busway_bullet INTERFACE)
target_include_directories(busway_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(busway_bullet INTERFACE ${BULLET_LIBRARIES})
add_library(busway::bullet ALIAS busway_bullet)

find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(epoxy REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)

if(BUSWAY_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BUSWAY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
