# The arrow cursors as the real X server shows them, read back through XFIXES.
find_package(X11 QUIET)
if(NOT X11_FOUND OR NOT TARGET X11::Xfixes)
  message(STATUS "X11 with XFIXES not found: the X server cursor test is not built")
  return()
endif()
add_executable(cursor_probe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/probe/cursor_probe.cpp)
target_link_libraries(cursor_probe PRIVATE X11::X11 X11::Xfixes)
add_test(NAME cursors_on_xserver
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/cursors_on_xserver.sh $<TARGET_FILE:vardel-cube> $<TARGET_FILE:cursor_probe>)
set_tests_properties(cursors_on_xserver PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK xserver)
