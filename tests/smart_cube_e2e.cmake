# The helper the smart-cube end-to-end test reads its expectations from (tests/e2e/smart_cube_e2e.sh).
add_executable(smartcube_expect ${CMAKE_CURRENT_SOURCE_DIR}/e2e/tools/smartcube_expect.cpp)
target_link_libraries(smartcube_expect PRIVATE vardel_core)
target_include_directories(smartcube_expect PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(smart_cube_e2e PROPERTIES TIMEOUT 1200
  ENVIRONMENT "SMARTCUBE_EXPECT=$<TARGET_FILE:smartcube_expect>;XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
