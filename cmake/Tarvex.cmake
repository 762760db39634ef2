# Helpers that give every layer the same shape: one static library per directory whose
# sources are the directory's *.cpp files, and one test program per library from tests/*.cpp.

set(TARVEX_WARNINGS -Wall -Wextra)

# Test programs are assertions, fixtures and tables: the work they check runs in the optimised
# libraries and programs, so their own code compiles unoptimised, at a third less of the cost
# of the test objects. (The tests' precompiled header is built the same way, or GCC refuses it.)
set(TARVEX_TEST_OPTIMISATION -O0)

include(${CMAKE_CURRENT_LIST_DIR}/TarvexTestSuites.cmake)

# Qt headers dominate compile time; every Qt-using target shares this list.
set(TARVEX_QT_PCH <QString> <QStringList> <QList> <QMap> <QHash> <QByteArray> <QFileInfo> <QDir>
    <string> <vector> <memory> <map>)

# A test program's sources compile in batches of eight, so each batch reads the test headers
# (GoogleTest, QtTest, the fixtures) once: on two cores that halves the cost of the test objects.
# File-local names therefore stay distinct within a test program. Development trees that share a
# compiler cache across worktrees turn precompiled headers off and prefer one object per file for
# quick rebuilds; they get single files unless they ask.
# Libraries do the same: a batch parses the headers its files share (the object layer, the
# project model, the kit) once instead of eight times.
if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
  option(TARVEX_BATCH_TESTS "Compile each test program's sources in batches" OFF)
  option(TARVEX_BATCH_LIBRARIES "Compile each library's sources in batches" OFF)
else()
  option(TARVEX_BATCH_TESTS "Compile each test program's sources in batches" ON)
  option(TARVEX_BATCH_LIBRARIES "Compile each library's sources in batches" ON)
endif()

# The header is compiled once for all libraries and once for all test programs, not once per
# target: on a two-core machine the per-target copies cost as much as the code itself.
# (GCC falls back to the plain headers if a target's flags ever make the shared copy unusable.)
file(WRITE ${CMAKE_BINARY_DIR}/tarvex_pch.cpp "// holds the shared precompiled header\n")
add_library(tarvex_pch_lib OBJECT ${CMAKE_BINARY_DIR}/tarvex_pch.cpp)
target_link_libraries(tarvex_pch_lib PRIVATE Qt6::Core)
target_compile_options(tarvex_pch_lib PRIVATE ${TARVEX_WARNINGS})
target_precompile_headers(tarvex_pch_lib PRIVATE ${TARVEX_QT_PCH})
if(BUILD_TESTING)
  add_library(tarvex_pch_tests OBJECT ${CMAKE_BINARY_DIR}/tarvex_pch.cpp)
  target_link_libraries(tarvex_pch_tests PRIVATE Qt6::Core GTest::gtest)
  target_compile_options(tarvex_pch_tests PRIVATE ${TARVEX_WARNINGS} ${TARVEX_TEST_OPTIMISATION})
  target_precompile_headers(tarvex_pch_tests PRIVATE ${TARVEX_QT_PCH} <gtest/gtest.h>
      ${CMAKE_SOURCE_DIR}/testing/QtPrinters.h)
endif()

# tarvex_library(<name> [DEPS libs...] [SUBDIRS dirs...] [NO_PCH]): the *.cpp of the directory and
# of the named subdirectories, for a library whose parts live in folders of their own. Every
# library shares the precompiled Qt headers (on two cores, parsing them in each of some 250
# library sources costs minutes); PCH is still accepted and changes nothing.
function(tarvex_library name)
  cmake_parse_arguments(ARG "PCH;NO_PCH" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARG_SUBDIRS)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(NOT ARG_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM tarvex_pch_lib)
  endif()
  if(TARVEX_BATCH_LIBRARIES)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVEX_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY TARVEX_SUBDIRS ${ARG_SUBDIRS})
endfunction()

# Writes every library's directories (one line each) and direct links for tools/check-layers, once all links are
# known (call at the end of the top-level list), and registers the check with CTest.
function(tarvex_layer_check)
  get_property(libraries GLOBAL PROPERTY TARVEX_LIBRARIES)
  set(map "")
  foreach(library IN LISTS libraries)
    get_target_property(dir ${library} SOURCE_DIR)
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${dir})
    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    string(APPEND map "${library} ${dir} ${links}\n")
    get_target_property(subdirs ${library} TARVEX_SUBDIRS)
    if(NOT subdirs)
      set(subdirs "")
    endif()
    foreach(subdir IN LISTS subdirs)
      string(APPEND map "${library} ${dir}/${subdir} ${links}\n")
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/tarvex-layers.txt "${map}")
  # The sources that join batches, whether or not this tree batches: the check guards the trees
  # that do.
  get_property(programs GLOBAL PROPERTY TARVEX_TEST_PROGRAMS)
  set(batches "")
  foreach(target IN LISTS libraries programs)
    get_target_property(sources ${target} SOURCES)
    # A program added by hand names its sources from its own directory.
    get_target_property(sourceDir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(source MATCHES "\\.cpp$" AND NOT skip)
        if(NOT IS_ABSOLUTE "${source}")
          set(source "${sourceDir}/${source}")
        endif()
        string(APPEND batches "${target} ${source}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/tarvex-batches.txt "${batches}")
  if(BUILD_TESTING)
    add_test(NAME layers COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check-layers
             ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/tarvex-layers.txt)
    add_test(NAME batch-names COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check-batch-names
             ${CMAKE_BINARY_DIR}/tarvex-batches.txt)
    # Windows, editors and dialogs reach the IDE through its seams, not the main window's header.
    add_test(NAME window-seams COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check-window-seams ${CMAKE_SOURCE_DIR})
    # Process-wide state of the IDE's libraries may shrink, never grow (each one left says why).
    add_test(NAME globals COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check-globals ${CMAKE_SOURCE_DIR} --max 6)
    # A function that does nothing is either built or named with the reason it is meant to be empty.
    add_test(NAME empty-bodies COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check-empty-bodies ${CMAKE_SOURCE_DIR}
             ${CMAKE_SOURCE_DIR}/tools/empty-bodies.txt)
    add_test(NAME empty-bodies-rules COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/tests/check-empty-bodies-test.py)
    # The alias table sends a reader to names that are in the files it gives.
    add_test(NAME aliases COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check-aliases ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# Every CTest test, of every directory, runs through testing/own-home.sh, so it has a home and
# a temporary folder of its own that go when it ends: the file below, included first by the
# top directory's test file, wraps add_test for all that follow.
if(BUILD_TESTING)
  file(WRITE ${CMAKE_BINARY_DIR}/tarvex-own-home.cmake
"function(add_test name)
  _add_test(\"\${name}\" [==[${CMAKE_SOURCE_DIR}/testing/own-home.sh]==] \${ARGN})
endfunction()
")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/tarvex-own-home.cmake)
endif()

# tarvex_tests(<name> [DEPS libs...]): tests/*.cpp into one GoogleTest program, registered with CTest.
function(tarvex_tests name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS} ${TARVEX_TEST_OPTIMISATION})
  target_compile_definitions(${name} PRIVATE
      TARVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      TARVEX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
      TARVEX_ROOT_DIR="${TARVEX_ROOT}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM tarvex_pch_tests)
  if(TARVEX_BATCH_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A batch includes test sources, so every fixture in an anonymous namespace draws a note
    # about linkage that means nothing here and buries real warnings.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVEX_TEST_PROGRAMS ${name})
  tarvex_discover_suites(${name} ENVIRONMENT QT_QPA_PLATFORM=offscreen TARVEX_ROOT=${TARVEX_ROOT})
endfunction()

# tarvex_program(<name> SOURCES files... [DEPS libs...]): a program of the suite, built into bin/.
function(tarvex_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM tarvex_pch_lib)
endfunction()

# tarvex_static_program(<name> ENTRY file [HEAP file] LIBRARY lib ARCHIVES libs...): a program of the suite
# that calls nothing of Qt, as one static position-independent program: no shared library, so no
# dynamic loader maps the C library and binds its symbols at every start. Its entry is compiled
# against LIBRARY as usual but linked from the ARCHIVES alone (whose functions, each in a section
# of its own, are kept only where reached), since the Qt libraries they name for the rest of the
# suite cannot go into a static program. Under the sanitizers or the fuzzers, whose run-times
# replace the allocation functions a static copy holds, it is an ordinary program (without the
# allocation functions of its own that HEAP may give it).
function(tarvex_static_program name)
  cmake_parse_arguments(ARG "" "ENTRY;HEAP;LIBRARY" "ARCHIVES" ${ARGN})
  if(NOT TARVEX_FUZZERS AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    add_library(${name}_entry OBJECT ${ARG_ENTRY} ${ARG_HEAP})
    target_compile_options(${name}_entry PRIVATE ${TARVEX_WARNINGS})
    target_link_libraries(${name}_entry PRIVATE ${ARG_LIBRARY})
    target_precompile_headers(${name}_entry REUSE_FROM tarvex_pch_lib)
    add_executable(${name} $<TARGET_OBJECTS:${name}_entry>)
    set(archives "")
    foreach(library IN LISTS ARG_ARCHIVES)
      list(APPEND archives $<TARGET_FILE:${library}>)
    endforeach()
    target_link_libraries(${name} PRIVATE ${archives} Threads::Threads rt ${CMAKE_DL_LIBS})
    add_dependencies(${name} ${ARG_ARCHIVES})
    target_link_options(${name} PRIVATE -static-pie -Wl,--gc-sections)
  else()
    tarvex_program(${name} SOURCES ${ARG_ENTRY} DEPS ${ARG_LIBRARY})
    target_link_options(${name} PRIVATE -Wl,--gc-sections -Wl,--as-needed)
  endif()
endfunction()

# tarvex_gallery(<name> [SOURCES files...] DEPS libs...): a window of pages for looking at widgets
# and for tools/screenshots, by default from every *.cpp of the directory; built with the target
# "galleries", not by default, so the test build does not pay for them.
function(tarvex_gallery name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(srcs ${ARG_SOURCES})
  if(NOT srcs)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${srcs})
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM tarvex_pch_lib)
  if(NOT TARGET galleries)
    add_custom_target(galleries)
  endif()
  add_dependencies(galleries ${name})
endfunction()

# tarvex_golden_corpus(<name> [DIR dir]): the golden cases of dir (default tests/golden) as one
# CTest test, run by the shared driver with the programs of the build tree.
function(tarvex_golden_corpus name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests/golden)
  endif()
  add_test(NAME golden_${name} COMMAND golden ${ARG_DIR} ${TARVEX_ROOT}/bin)
endfunction()
