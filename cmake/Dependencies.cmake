# Every third-party package the tree uses, found once. Targets link the imported names.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED CONFIG)                           # GTest::gtest_main, GTest::gmock
find_package(benchmark REQUIRED CONFIG)                       # benchmark::benchmark
find_package(CLI11 REQUIRED CONFIG)                           # CLI11::CLI11
find_package(nlohmann_json 3.11 REQUIRED CONFIG)              # nlohmann_json::nlohmann_json
find_package(SQLite3 REQUIRED)                                # SQLite::SQLite3
find_package(CURL REQUIRED)                                   # CURL::libcurl
find_package(SDL2 2.26 REQUIRED CONFIG)                       # SDL2::SDL2
find_package(SDL2_mixer 2.6 REQUIRED CONFIG)                  # SDL2_mixer::SDL2_mixer
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)   # PkgConfig::GLES
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)           # PkgConfig::STB
find_package(tinyobjloader REQUIRED CONFIG)                   # tinyobjloader::tinyobjloader
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)     # PkgConfig::BULLET
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(l Recast Detour DetourCrowd DetourTileCache)
  find_library(${l}_LIBRARY ${l} REQUIRED)
endforeach()
