# The style check once more at a scale factor of 1.5 and 2: texts, sliders and the
# done moves must hold when Qt scales every window, as on a high-resolution screen.
if(TARGET tst_styles)
  foreach(scale 1.5 2)
    string(REPLACE "." "_" scale_name ${scale})
    add_test(NAME tst_styles_scaled_${scale_name} COMMAND tst_styles
             everyTextWholeAndEveryControlUsable doneAndOpenMovesLookApart fixedSizesAndPlacesStay)
    set_tests_properties(tst_styles_scaled_${scale_name} PROPERTIES LABELS gui TIMEOUT 900
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
  endforeach()
endif()
