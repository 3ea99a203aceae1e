# One library target per source folder. Sources are globbed so that adding a file needs no
# CMake edit; CONFIGURE_DEPENDS re-globs on every build.
set(BUSDEFENSE_WARNINGS -Wall -Wextra -Wpedantic)

# Heavy headers that most files include, compiled once per target: this halves the front-end
# time of a full build.
option(BUSDEFENSE_PCH "Precompile the common library headers" ON)
set(BUSDEFENSE_PCH_HEADERS <algorithm> <functional> <map> <memory> <optional> <string> <unordered_map>
                           <vector> <nlohmann/json.hpp>)

# One precompiled header for all libraries and one for all test programs (same flags in each group),
# so that it is compiled twice per build, not once per target.
function(busdefense_pch target group)
  if(NOT BUSDEFENSE_PCH)
    return()
  endif()
  set(host busdefense_pch_${group})
  if(NOT TARGET ${host})
    set(src ${PROJECT_BINARY_DIR}/${host}.cpp)
    file(WRITE ${src} "")
    add_library(${host} OBJECT ${src})
    target_compile_options(${host} PRIVATE ${BUSDEFENSE_WARNINGS})
    if(group STREQUAL "tests")
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(${host} PRIVATE ${BUSDEFENSE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    else()
      target_precompile_headers(${host} PRIVATE ${BUSDEFENSE_PCH_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

function(busdefense_module target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  # Every library in order of declaration, for programs that link them all (the fuzz targets).
  set_property(GLOBAL APPEND PROPERTY BUSDEFENSE_MODULES ${target})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A folder that has no sources yet still gives a linkable library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${BUSDEFENSE_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  busdefense_pch(${target} modules)
endfunction()

# Components register their types from static initialisers, so whole archives are linked
# into programs: otherwise the linker drops the registrations of unreferenced files.
function(busdefense_link_modules target)
  # One SHELL: group, so that CMake does not fold the repeated --whole-archive flags into one.
  set(archives "")
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    string(APPEND archives " $<TARGET_FILE:${lib}>")
  endforeach()
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive${archives} -Wl,--no-whole-archive")
endfunction()

# A test program per module: every source under the folder, and SOURCES (fixtures of other
# folders, relative to the tests folder).
function(busdefense_tests target dir)
  cmake_parse_arguments(ARG "" "" "MODULES;LIBS;SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  list(APPEND srcs ${ARG_SOURCES})
  add_executable(${target} ${srcs})
  target_compile_options(${target} PRIVATE ${BUSDEFENSE_WARNINGS})
  # GCC 12 at -O2 sees a memcpy past the end in "text" + std::to_string(n) and similar string
  # building, which the tests do a lot (a known false positive of that compiler, fixed in 13).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds -Wno-restrict)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  busdefense_link_modules(${target} ${ARG_MODULES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} busdefense_test_support GTest::gtest_main GTest::gmock)
  busdefense_pch(${target} tests)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "BUSDEFENSE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
