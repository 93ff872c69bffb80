# The style check once more at a scale factor of 1.5 and 2: texts, sliders and the
# done moves must hold when Qt scales every window, as on a high-resolution screen;
# and once on a real X server (Xvfb), where fonts are hinted as on a desktop.
if(TARGET tst_styles)
  foreach(scale 1.5 2)
    string(REPLACE "." "_" scale_name ${scale})
    add_test(NAME tst_styles_scaled_${scale_name} COMMAND tst_styles
             everyTextWholeAndEveryControlUsable doneAndOpenMovesLookApart fixedSizesAndPlacesStay)
    set_tests_properties(tst_styles_scaled_${scale_name} PROPERTIES LABELS gui TIMEOUT 900
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
  endforeach()
  add_test(NAME styles_on_xserver
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/styles_on_xserver.sh $<TARGET_FILE:tst_styles>)
  set_tests_properties(styles_on_xserver PROPERTIES LABELS e2e TIMEOUT 600 RESOURCE_LOCK xserver
    ENVIRONMENT "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
endif()
