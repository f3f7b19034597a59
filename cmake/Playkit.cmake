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
  playkit_layer(playkit_${name} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# playkit_layer(<target> <file or folder>...): the files of the tree a target owns, for the
# include check (scripts/check_includes.sh). A file named here belongs to this target even
# inside a folder another target owns. playkit_library calls it for its folder; header-only
# targets call it with their headers.
function(playkit_layer target)
  set_property(GLOBAL APPEND PROPERTY PLAYKIT_LAYER_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY PLAYKIT_LAYER_OWNS_${target} ${ARGN})
endfunction()

# playkit_direct_links(<target> <var>): the playkit_* targets <target> links itself, public,
# private or interface.
function(playkit_direct_links target var)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  set(deps "")
  foreach(link IN LISTS links interface_links)
    if(link MATCHES "^playkit::(.+)$")
      list(APPEND deps playkit_${CMAKE_MATCH_1})
    elseif(link MATCHES "^playkit_")
      list(APPEND deps ${link})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  set(${var} ${deps} PARENT_SCOPE)
endfunction()

# Writes, for every target given to playkit_layer, a line "target|owned paths|linked targets"
# (paths relative to the source root; links: the playkit targets it links directly, public or
# private), which scripts/check_includes.sh compares with what its files include.
function(playkit_write_layer_manifest file)
  get_property(targets GLOBAL PROPERTY PLAYKIT_LAYER_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_property(owned GLOBAL PROPERTY PLAYKIT_LAYER_OWNS_${target})
    set(paths "")
    foreach(path IN LISTS owned)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      list(APPEND paths ${relative})
    endforeach()
    playkit_direct_links(${target} deps)
    list(JOIN paths "," paths_text)
    list(JOIN deps " " deps_text)
    string(APPEND lines "${target}|${paths_text}|${deps_text}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

# playkit_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with ctest.
function(playkit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=2")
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

# playkit_linked_platform_modules(<target> <var>): the platform modules <target> links, directly
# or through other targets, in the order platform/ defines them ("rx;async;...").
function(playkit_linked_platform_modules target var)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    playkit_direct_links(${current} links)
    foreach(link IN LISTS links)
      if(TARGET ${link} AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  get_property(targets GLOBAL PROPERTY PLAYKIT_LAYER_TARGETS)
  set(modules "")
  foreach(candidate IN LISTS targets)
    get_property(owned GLOBAL PROPERTY PLAYKIT_LAYER_OWNS_${candidate})
    if(candidate IN_LIST seen AND owned MATCHES "^${PROJECT_SOURCE_DIR}/platform/"
       AND candidate MATCHES "^playkit_(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${var} ${modules} PARENT_SCOPE)
endfunction()
