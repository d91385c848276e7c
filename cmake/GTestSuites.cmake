# One ctest test per GoogleTest suite instead of one per case: a test program under the
# sanitizers takes longer to start than most of its cases take to run, so each suite runs in
# one process. The suites are listed from the built program after every build, as
# gtest_discover_tests lists cases.

set(DORVESSA_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesList.cmake)

# dorvessa_discover_suites(<target> LABELS <label> ENVIRONMENT <env list>): the tests are
# named <label>/<suite>.
function(dorvessa_discover_suites target)
    cmake_parse_arguments(ARG "" "" "LABELS;ENVIRONMENT" ${ARGN})
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
    set(properties_file ${dir}/${target}_suite_properties.cmake)
    set(tests_file ${dir}/${target}_suites.cmake)
    # The properties every suite of the program gets, read by the generated list.
    string(REPLACE ";" "\\;" environment "${ARG_ENVIRONMENT}")
    file(WRITE ${properties_file}
        "set(dorvessa_suite_prefix \"${ARG_LABELS}/\")\n"
        "set(dorvessa_suite_labels \"${ARG_LABELS}\")\n"
        "set(dorvessa_suite_environment \"${environment}\")\n")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TESTS_FILE=${tests_file}
            -D PROPERTIES_FILE=${properties_file}
            -P ${DORVESSA_GTEST_SUITES_SCRIPT}
        BYPRODUCTS ${tests_file}
        VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tests_file})
endfunction()
