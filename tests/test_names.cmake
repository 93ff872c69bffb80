# Every test's name says what it checks: no parameter is listed as GoogleTest's byte dump
# ("# GetParam() = 104-byte object <0B-12 …>"), and no parameterised case by its bare index.
add_test(NAME test_names_say_what_they_are
  COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_test_names.cmake)
set_tests_properties(test_names_say_what_they_are PROPERTIES LABELS core)
