# Shared build helpers. Each platform/ area declares its library and tests with sf_module(); each
# game folder adds its sources to the one game library with sf_game_folder().

set(STICKFIRE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
set(STICKFIRE_CONTENT_DIR ${STICKFIRE_ROOT}/content)
get_filename_component(STICKFIRE_CONTENT_DIR ${STICKFIRE_CONTENT_DIR} ABSOLUTE)

add_library(sf_options INTERFACE)
target_include_directories(sf_options INTERFACE ${STICKFIRE_ROOT})
target_compile_options(sf_options INTERFACE -Wall -Wextra)
if(STICKFIRE_WERROR)
  target_compile_options(sf_options INTERFACE -Werror)
endif()
if(STICKFIRE_SANITIZE)
  target_compile_options(sf_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(sf_options INTERFACE -fsanitize=address,undefined)
endif()
if(STICKFIRE_FUZZ)
  # Libraries get coverage instrumentation; fuzz targets add -fsanitize=fuzzer at link time.
  target_compile_options(sf_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(sf_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(sf_options INTERFACE STICKFIRE_SOURCE_CONTENT_DIR="${STICKFIRE_CONTENT_DIR}"
                                                STICKFIRE_SOURCE_ROOT="${STICKFIRE_ROOT}")

# sf_module(<name> [DEPS <targets>...] [TEST_DEPS <targets>...] [NO_TESTS])
# Builds every .cpp of the current folder (not its tests/ folder) into the static library sf_<name>,
# and every .cpp of tests/ into <name>_tests, registered with CTest.
function(sf_module name)
  cmake_parse_arguments(ARG "NO_TESTS" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(sf_${name} STATIC ${srcs})
    target_link_libraries(sf_${name} PUBLIC sf_options ${ARG_DEPS})
  else()
    # A folder of headers only: its dependencies pass on whatever keyword they were given.
    set(deps ${ARG_DEPS})
    list(REMOVE_ITEM deps PUBLIC PRIVATE INTERFACE)
    add_library(sf_${name} INTERFACE)
    target_link_libraries(sf_${name} INTERFACE sf_options ${deps})
  endif()
  if(STICKFIRE_TESTS AND NOT ARG_NO_TESTS)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tsrcs)
      add_executable(${name}_tests ${tsrcs})
      target_link_libraries(${name}_tests PRIVATE sf_${name} sf_platform_testing ${ARG_TEST_DEPS}
                                                  GTest::gtest GTest::gtest_main)
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    endif()
  endif()
endfunction()

# sf_game_folder(<name> [TEST_DEPS <targets>...])
# Adds every .cpp of the current folder (not its tests/ folder) to the one game library sf_game, and
# builds every .cpp of tests/ into <name>_tests, registered with CTest. The game folders call one
# another directly, so they build as one library; folders stay one per subsystem.
function(sf_game_folder name)
  cmake_parse_arguments(ARG "" "" "TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    target_sources(sf_game PRIVATE ${srcs})
  endif()
  if(STICKFIRE_TESTS)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tsrcs)
      add_executable(${name}_tests ${tsrcs})
      target_link_libraries(${name}_tests PRIVATE sf_game sf_platform_testing ${ARG_TEST_DEPS}
                                                  GTest::gtest GTest::gtest_main)
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    endif()
  endif()
endfunction()
