# The drag source the clipboard and drop test drags from (tests/e2e/exchange_e2e.sh finds it beside itself in the build).
add_executable(drag_source ${CMAKE_CURRENT_SOURCE_DIR}/e2e/probe/drag_source.cpp)
target_link_libraries(drag_source PRIVATE Qt6::Widgets)
