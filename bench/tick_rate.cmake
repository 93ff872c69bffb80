# The running 3D window's tick rate and CPU use; run it on a real X server (Xvfb).
add_executable(tick_rate ${CMAKE_CURRENT_LIST_DIR}/tick_rate.cpp)
target_link_libraries(tick_rate PRIVATE vardel_app)
add_executable(bare_tick_rate ${CMAKE_CURRENT_LIST_DIR}/bare_tick_rate.cpp)
target_link_libraries(bare_tick_rate PRIVATE Qt6::Widgets)
