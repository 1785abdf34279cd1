# modem_library(<target> [FOLDERS <subfolders>...] [FOLDER_ORDER <levels>...] [DEPS <targets>...]
#               [PRIVATE_DEPS <targets>...])
#
# One static library made of every .cpp file in the calling folder and in the FOLDERS below it
# (a large library's topics). FOLDER_ORDER is read by scripts/check-layers only: the FOLDERS from
# the bottom up, those of one level quoted together. Includes are written from
# the repository root ("platform/rtl/SysUtils.h"). When the folder has tests/, its *.cpp files
# become the test program test_<target>; when it has fuzz/ and MODEM_FUZZ is on, each file there
# becomes the libFuzzer program fuzz_<target>_<file>.
function(modem_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FOLDER_ORDER;DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Threads::Threads PRIVATE ${ARG_PRIVATE_DEPS})
  modem_tests(${target} ${target} ${ARG_TEST_DEPS})
  modem_fuzzers(${target})
endfunction()

# Under the CTest resource file that scripts/test writes, a test that computes holds one of the
# "cores", and an end-to-end test, which mostly waits on the program it drives, one of the
# "programs", which it has twice as many of: the one kind runs beside the other.
set(MODEM_COMPUTING_TEST "cores:1")
set(MODEM_END_TO_END_TEST "programs:1")

# modem_tests(<name> [END_TO_END] <libraries>...): the test program of the calling folder's tests/.
# Each of its suites is one CTest test, <name>:<suite>, whose tests run in one process: a sanitizer
# program's start and leak check cost more than most tests. END_TO_END marks tests that drive a
# whole program and mostly wait on it: each is a CTest test of its own, started first, so that the
# longest ones never run alone at the end.
function(modem_tests name)
  cmake_parse_arguments(ARG "END_TO_END" "" "" ${ARGN})
  if(NOT MODEM_TESTS OR NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  add_executable(test_${name} ${test_sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} test_support GTest::gtest GTest::gmock
                                              GTest::gtest_main)
  # The kit's precompiled header (tests/support/CMakeLists.txt).
  target_precompile_headers(test_${name} REUSE_FROM test_support)
  # Tests that read files of the repository find them from here (never through __FILE__, which a
  # compiler cache may rewrite to a relative path).
  # Pictures a test leaves for a person to look at go to the build folder.
  modem_test_paths(test_${name} MODEM_SOURCE_DIR "${PROJECT_SOURCE_DIR}" MODEM_TEST_PICTURES "${CMAKE_BINARY_DIR}")
  set(paths_source ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_paths.cpp)
  file(GENERATE OUTPUT ${paths_source} CONTENT [[
#include "tests/support/BuildPaths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* BuildPath(const char* name)
{
    struct Path {
        const char* name;
        const char* value;
    };
    static constexpr Path paths[] = {
$<GENEX_EVAL:$<JOIN:$<TARGET_PROPERTY:MODEM_TEST_PATHS>,
>>
    };
    for (const Path& path : paths)
        if (std::strcmp(path.name, name) == 0)
            return path.value;
    std::fprintf(stderr, "no build path named %s\n", name);
    std::abort();
}
]] TARGET test_${name})
  target_sources(test_${name} PRIVATE ${paths_source})
  if(NOT ARG_END_TO_END)
    modem_test_suites(${name})
    return()
  endif()
  # A whole program under the sanitizers, answered twenty rounds over, beside every other test.
  # A parameterised test's name is its row's name (tests/support/RowNames.h), never a printout of
  # its value, so that a name from one build's log selects the same test in another.
  gtest_discover_tests(test_${name}
    NO_PRETTY_VALUES
    PROPERTIES COST 1000 TIMEOUT 900 RESOURCE_GROUPS ${MODEM_END_TO_END_TEST}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
    DISCOVERY_TIMEOUT 60)
endfunction()

# modem_test_suites(<name>): the CTest tests <name>:<suite> of test_<name>, listed each time it is
# linked (cmake/ModemTestSuitesGenerate.cmake).
function(modem_test_suites name)
  set(program test_${name})
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake)
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${name} -DOUTPUT=${suites}
            -DWORKING_DIRECTORY=${CMAKE_CURRENT_SOURCE_DIR}/tests -DTIMEOUT=300
            -DRESOURCES=${MODEM_COMPUTING_TEST} -P ${MODEM_TEST_SUITES_SCRIPT}
    BYPRODUCTS ${suites}
    VERBATIM)
  # CTest reads the list when it exists; a program not built yet shows as a failing test.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${program}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n  add_test(${program}_NOT_BUILT ${program}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
set(MODEM_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/ModemTestSuitesGenerate.cmake")

# modem_test_paths(<test program> <name> <path> [<name> <path>]...): paths the test program's
# sources use as the macros <name> (tests/support/BuildPaths.h). A path may be a generator
# expression, such as $<TARGET_FILE:program>.
function(modem_test_paths target)
  set(entries "")
  while(ARGN)
    list(POP_FRONT ARGN name path)
    target_compile_definitions(${target} PRIVATE "${name}=BuildPath(\"${name}\")")
    list(APPEND entries "        {\"${name}\", \"${path}\"},")
  endwhile()
  set_property(TARGET ${target} APPEND PROPERTY MODEM_TEST_PATHS ${entries})
endfunction()

# modem_fuzzers(<target>): the calling folder's fuzz/*.cpp files, each a libFuzzer target whose
# seeds are in fuzz/corpus/<file> and whose inputs that once crashed it are kept in
# fuzz/crashers/<file>. With MODEM_FUZZ each becomes the libFuzzer program fuzz_<target>_<file>;
# with MODEM_TESTS (any compiler) each also becomes the test replay_<target>_<file>, which runs it
# over its seeds and crashers.
function(modem_fuzzers target)
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/fuzz OR NOT (MODEM_FUZZ OR MODEM_TESTS))
    return()
  endif()
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(source ${fuzz_sources})
    get_filename_component(stem ${source} NAME_WE)
    # Compiled once, linked into both the libFuzzer program and the replay test.
    set(objects fuzzobjects_${target}_${stem})
    add_library(${objects} OBJECT ${source})
    target_link_libraries(${objects} PRIVATE ${target})
    if(MODEM_FUZZ)
      set(fuzzer fuzz_${target}_${stem})
      add_executable(${fuzzer} $<TARGET_OBJECTS:${objects}>)
      target_link_libraries(${fuzzer} PRIVATE ${target})
      target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
      set_property(GLOBAL APPEND PROPERTY MODEM_FUZZERS "${fuzzer}|${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem}")
    endif()
    if(MODEM_TESTS)
      modem_fuzz_replay(${target} ${stem} ${objects})
    endif()
  endforeach()
endfunction()

# modem_fuzz_replay(<target> <stem> <objects>): the fuzz target's objects with the kit's replay
# main, as the CTest test replay_<target>_<stem>. Folders that do not exist yet are skipped by the
# replay, so a crasher saved later joins without a new configure.
function(modem_fuzz_replay target stem objects)
  set(replay replay_${target}_${stem})
  add_executable(${replay} $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${replay} PRIVATE ${target} test_support_fuzz_replay)
  set(fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
  add_test(NAME ${replay} COMMAND ${replay} ${fuzz_dir}/corpus/${stem} ${fuzz_dir}/crashers/${stem})
  set_tests_properties(${replay} PROPERTIES RESOURCE_GROUPS ${MODEM_COMPUTING_TEST})
endfunction()

# modem_benchmark(<file.cpp> <libraries>...): one Google Benchmark program per file.
function(modem_benchmark source)
  if(NOT MODEM_BENCH)
    return()
  endif()
  get_filename_component(stem ${source} NAME_WE)
  add_executable(bench_${stem} ${source})
  target_link_libraries(bench_${stem} PRIVATE ${ARGN} benchmark::benchmark_main)
  target_compile_definitions(bench_${stem} PRIVATE MODEM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

macro(modem_add_folders)
  foreach(folder ${ARGN})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endmacro()

# Writes <build>/fuzzers.txt: one line per libFuzzer program, "<program> <seed corpus folder>".
function(modem_write_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY MODEM_FUZZERS)
  set(lines "")
  foreach(entry ${fuzzers})
    string(REPLACE "|" ";" fields ${entry})
    list(GET fields 0 fuzzer)
    list(GET fields 1 corpus)
    string(APPEND lines "$<TARGET_FILE:${fuzzer}> ${corpus}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${lines}")
endfunction()
