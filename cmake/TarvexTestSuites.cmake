# One CTest test per GoogleTest suite (`Suite.*`), found when ctest runs, as
# gtest_discover_tests(... DISCOVERY_MODE PRE_TEST) finds single tests. Starting a test program
# costs more than most of its tests (dynamic loading, Qt start-up): with one process per test the
# suite spent most of its time starting programs on a two-core machine. Every test program also
# passes when run whole, so suites of one program share no state that a suite relies on.
#
# The file has two halves: tarvex_discover_suites() at configure time, and the script half that
# the generated CTest include file runs (TARVEX_SUITES_EXE set) to list the program's suites.

if(NOT DEFINED TARVEX_SUITES_EXE)
  set(TARVEX_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  # tarvex_discover_suites(<target> [WORKING_DIRECTORY dir] [ENVIRONMENT vars...])
  function(tarvex_discover_suites target)
    cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "ENVIRONMENT" ${ARGN})
    if(NOT ARG_WORKING_DIRECTORY)
      set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(include_file ${base}_suites_include.cmake)
    list(JOIN ARG_ENVIRONMENT ";" env)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(TARVEX_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])
set(TARVEX_SUITES_NAME [==[${target}]==])
set(TARVEX_SUITES_LIST [==[${base}_suites.cmake]==])
set(TARVEX_SUITES_DIR [==[${ARG_WORKING_DIRECTORY}]==])
set(TARVEX_SUITES_ENV [==[${env}]==])
include([==[${TARVEX_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endfunction()
  return()
endif()

# ---- Script half: runs inside ctest for one test program.
if(NOT EXISTS "${TARVEX_SUITES_EXE}")
  add_test("${TARVEX_SUITES_NAME}_NOT_BUILT" "${TARVEX_SUITES_NAME}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${TARVEX_SUITES_LIST}" OR "${TARVEX_SUITES_EXE}" IS_NEWER_THAN "${TARVEX_SUITES_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TARVEX_SUITES_LIST}")
  execute_process(COMMAND "${TARVEX_SUITES_EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${TARVEX_SUITES_DIR}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(WARNING "${TARVEX_SUITES_NAME} --gtest_list_tests failed (${status})")
    add_test("${TARVEX_SUITES_NAME}_NOT_LISTED" "${TARVEX_SUITES_EXE}" --gtest_list_tests)
    return()
  endif()
  # A suite line is "Suite." (parameterised: "Prefix/Suite." or "Suite/0.", then an optional
  # "  # TypeParam = ..."); its tests follow, indented. Lines are split by hand, as test and
  # parameter texts may hold list separators.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(out "")
  set(suite "")
  set(count 0)
  # A large suite (the compiled-program and oracle tables run for minutes) is split into shards
  # of at most 24 tests through GoogleTest's own sharding, so no single CTest test holds up the
  # end of a run on a machine with more cores.
  macro(_tarvex_flush_suite)
    if(NOT suite STREQUAL "" AND count GREATER 0 AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
      math(EXPR shards "(${count} + 23) / 24")
      math(EXPR last "${shards} - 1")
      foreach(shard RANGE ${last})
        set(name "${suite}")
        set(env "${TARVEX_SUITES_ENV}")
        set(tests ${count})
        if(shards GREATER 1)
          math(EXPR number "${shard} + 1")
          set(name "${suite}:${number}of${shards}")
          list(APPEND env "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${shard}")
          math(EXPR tests "(${count} + ${shards} - 1) / ${shards}")
        endif()
        string(APPEND out "add_test([==[${name}]==] [==[${TARVEX_SUITES_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n")
        # The larger suites start first, and each test keeps the five minutes it had alone.
        math(EXPR timeout "300 * ${tests}")
        if(timeout GREATER 3600)
          set(timeout 3600)
        endif()
        string(APPEND out "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TARVEX_SUITES_DIR}]==] LABELS [==[${TARVEX_SUITES_NAME}]==] COST ${tests} TIMEOUT ${timeout}")
        if(NOT env STREQUAL "")
          string(APPEND out " ENVIRONMENT [==[${env}]==]")
        endif()
        # A skipped test marks the CTest test skipped only when it is the suite's one test: a
        # suite that ran other tests must still report them.
        if(count EQUAL 1)
          string(APPEND out " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
        endif()
        string(APPEND out ")\n")
      endforeach()
    endif()
  endmacro()
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(next "${CMAKE_MATCH_1}")
      _tarvex_flush_suite()
      set(suite "${next}")
      set(count 0)
    elseif(line MATCHES "^  [^ ]")
      string(REGEX REPLACE "^  ([^ ]+).*" "\\1" test "${line}")
      if(NOT test MATCHES "^DISABLED_")
        math(EXPR count "${count} + 1")
      endif()
    endif()
  endforeach()
  _tarvex_flush_suite()
  file(WRITE "${TARVEX_SUITES_LIST}" "${out}")
endif()
include("${TARVEX_SUITES_LIST}")
