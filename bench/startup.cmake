# Start-up probes: Vardel Cube's start as main.cpp does it, and a minimal Qt
# Widgets program as its reference. Both quit once their first window is shown.
add_executable(startup_probe ${CMAKE_CURRENT_SOURCE_DIR}/startup_probe.cpp)
target_link_libraries(startup_probe PRIVATE vardel_app)
target_include_directories(startup_probe PRIVATE ${PROJECT_SOURCE_DIR})

add_executable(minimal_qt ${CMAKE_CURRENT_SOURCE_DIR}/minimal_qt.cpp)
target_link_libraries(minimal_qt PRIVATE Qt6::Widgets)
target_include_directories(minimal_qt PRIVATE ${PROJECT_SOURCE_DIR})

# Whole-process start-up on an X server: exec to the first frame the server has.
find_package(X11 QUIET)
if(X11_FOUND AND X11_Xdamage_FOUND)
  add_executable(first_frame_x11 ${CMAKE_CURRENT_SOURCE_DIR}/first_frame_x11.cpp)
  target_link_libraries(first_frame_x11 PRIVATE X11::X11 X11::Xdamage)
else()
  message(STATUS "Xlib or XDamage not found: first_frame_x11 is not built")
endif()

# The same look as the main window without the cube model: the fair reference for start-up.
add_executable(same_look ${CMAKE_CURRENT_SOURCE_DIR}/same_look.cpp)
target_link_libraries(same_look PRIVATE vardel_app)
target_include_directories(same_look PRIVATE ${PROJECT_SOURCE_DIR})
# The start-up reference is only fair while it looks exactly like the program's first frame.
if(VARDEL_BUILD_TESTS)
  add_test(NAME same_look_is_the_program_look COMMAND same_look --compare)
  set_tests_properties(same_look_is_the_program_look PROPERTIES LABELS gui TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
