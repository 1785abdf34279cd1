# Run after a test program is linked: lists its GoogleTest suites and writes one CTest test per
# suite, named <NAME>:<suite>, that runs the suite's tests in one process.
#
# -DPROGRAM=<test program> -DNAME=<library> -DOUTPUT=<CTest file> -DWORKING_DIRECTORY=<folder>
# -DTIMEOUT=<seconds> -DRESOURCES=<resource groups>
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# A suite's line starts in the first column and ends with a dot, perhaps followed by a comment
# naming a typed suite's parameter; its tests' lines are indented.
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${NAME}:${suite}")
    string(APPEND tests
      "add_test([==[${test}]==] \"${PROGRAM}\" [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY \"${WORKING_DIRECTORY}\""
      " TIMEOUT ${TIMEOUT} RESOURCE_GROUPS ${RESOURCES})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${tests}")
