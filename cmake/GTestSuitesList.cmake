# Lists the suites of one GoogleTest program and writes a ctest file that adds one test per
# suite. Run after each build: cmake -D TEST_EXECUTABLE=... -D TESTS_FILE=... -D
# PROPERTIES_FILE=... -P GTestSuitesList.cmake

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
    COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(content "include([==[${PROPERTIES_FILE}]==])\n")
# A suite whose cases passed but some were skipped ends with 77 (tests/support/TestMain.cpp):
# ctest shows it as skipped, not as passed.
foreach(line IN LISTS lines)
    # Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ...");
    # case lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
        # Suites named ...OfficeTest start the office (seconds each): they also get the label
        # "office", so `ctest -LE office` leaves them out.
        set(labels "\${dorvessa_suite_labels}")
        if(suite MATCHES "OfficeTest$")
            set(labels "\${dorvessa_suite_labels};office")
        endif()
        string(APPEND content
            "add_test(\"\${dorvessa_suite_prefix}${suite}\" [==[${TEST_EXECUTABLE}]==] "
            "[==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties(\"\${dorvessa_suite_prefix}${suite}\" PROPERTIES LABELS \"${labels}\" "
            "ENVIRONMENT \"\${dorvessa_suite_environment}\" TIMEOUT 600 SKIP_RETURN_CODE 77)\n")
    endif()
endforeach()
file(WRITE ${TESTS_FILE} "${content}")
