# A save killed at each of its system calls (strace injects the kill) leaves a
# file that opens as the old cube or the new one, on the rename path and in place.
add_executable(save_probe ${CMAKE_CURRENT_SOURCE_DIR}/cli/probe/save_probe.cpp)
target_link_libraries(save_probe PRIVATE vardel_core)
add_test(NAME save_kill_test
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/save_kill_test.sh $<TARGET_FILE:save_probe>)
set_tests_properties(save_kill_test PROPERTIES LABELS cli TIMEOUT 600)
