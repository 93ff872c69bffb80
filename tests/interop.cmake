# Facelet strings and solutions against the npm package cubejs, installed by the test into its own folder.
add_test(NAME cubejs_interop_test
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/interop/cubejs_interop_test.sh $<TARGET_FILE:vardel-cube>
          ${PROJECT_BINARY_DIR}/interop)
set_tests_properties(cubejs_interop_test PROPERTIES LABELS cli TIMEOUT 300
  ENVIRONMENT "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
