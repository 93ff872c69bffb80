# The layers' arrows, checked on the sources: a violating #include fails the suite.
set(include_check ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_include_layers.cmake)
add_test(NAME include_layers COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${include_check})
set_tests_properties(include_layers PROPERTIES LABELS core)
# The check itself must catch each kind of violation: each tree breaks one rule and must fail.
foreach(tree core_qt ui_windows windows_app)
  add_test(NAME include_layers_refuses_${tree}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/layers/violating/${tree} -P ${include_check})
  set_tests_properties(include_layers_refuses_${tree} PROPERTIES LABELS core WILL_FAIL TRUE)
endforeach()
