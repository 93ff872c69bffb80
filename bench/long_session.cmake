# Long sessions: the costs that must not grow with the work done before them.
add_executable(long_session ${CMAKE_CURRENT_SOURCE_DIR}/long_session.cpp)
target_link_libraries(long_session PRIVATE vardel_app)
target_include_directories(long_session PRIVATE ${PROJECT_SOURCE_DIR})
