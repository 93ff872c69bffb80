# Start-up probes: Vardel Cube's start as main.cpp does it, and a minimal Qt
# Widgets program as its reference. Both quit once their first window is shown.
add_executable(startup_probe ${CMAKE_CURRENT_SOURCE_DIR}/startup_probe.cpp)
target_link_libraries(startup_probe PRIVATE vardel_app)
target_include_directories(startup_probe PRIVATE ${PROJECT_SOURCE_DIR})

add_executable(minimal_qt ${CMAKE_CURRENT_SOURCE_DIR}/minimal_qt.cpp)
target_link_libraries(minimal_qt PRIVATE Qt6::Widgets)
target_include_directories(minimal_qt PRIVATE ${PROJECT_SOURCE_DIR})
