# Helpers shared by every CMakeLists of the tree.
include(GoogleTest)

# playkit_module(<name> SOURCES ... [DEPS ...]): one platform module as one library target,
# named playkit_<name>, alias playkit::<name>. Headers are included as "<module>/<file>.h".
function(playkit_module name)
  playkit_library(${name} ${PROJECT_SOURCE_DIR}/platform ${ARGN})
endfunction()

# The library behind playkit_module and playkit_src_module, with its include root.
function(playkit_library name include_root)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(playkit_${name} ${ARG_SOURCES})
  add_library(playkit::${name} ALIAS playkit_${name})
  target_include_directories(playkit_${name} PUBLIC ${include_root})
  target_link_libraries(playkit_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# playkit_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with ctest.
function(playkit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()

# playkit_bench(<name> SOURCES ... DEPS ...): one Google Benchmark program; the shared bench
# helpers (bench/*.h) are on its include path.
function(playkit_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# playkit_src_module(<name> SOURCES ... [DEPS ...]): one folder of the game's own code as one
# library, playkit_<name> / playkit::<name>, with src/ as its include root ("frame/x.h").
function(playkit_src_module name)
  playkit_library(${name} ${PROJECT_SOURCE_DIR}/src ${ARGN})
endfunction()
