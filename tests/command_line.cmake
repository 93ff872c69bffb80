# The program's command line where no window opens: plain shell, no X server.
add_test(NAME command_line_test
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/command_line_test.sh $<TARGET_FILE:vardel-cube>)
set_tests_properties(command_line_test PROPERTIES LABELS cli TIMEOUT 600
  ENVIRONMENT "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
