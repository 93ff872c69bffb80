# The about window's picture and the program icons, drawn at build time by our
# own generator; the picture is compiled into the program as a Qt resource.
find_package(Qt6 REQUIRED COMPONENTS Gui)

add_executable(make_about_picture ${CMAKE_CURRENT_LIST_DIR}/make_about_picture.cpp)
target_link_libraries(make_about_picture PRIVATE vardel_core Qt6::Gui)

set(VARDEL_ABOUT_PICTURE ${CMAKE_BINARY_DIR}/pictures/about_picture.png)
set(VARDEL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(vardel_icon_files)
foreach(size 16 32 48 64 128 256)
  list(APPEND vardel_icon_files ${VARDEL_ICON_DIR}/hicolor/${size}x${size}/apps/vardel-cube.png)
endforeach()
list(APPEND vardel_icon_files ${VARDEL_ICON_DIR}/hicolor/scalable/apps/vardel-cube.svg)

add_custom_command(
  OUTPUT ${VARDEL_ABOUT_PICTURE} ${vardel_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:make_about_picture> ${VARDEL_ABOUT_PICTURE} ${VARDEL_ICON_DIR}
  DEPENDS make_about_picture
  COMMENT "Drawing the about picture and the icons"
  VERBATIM)
add_custom_target(vardel_pictures ALL DEPENDS ${VARDEL_ABOUT_PICTURE} ${vardel_icon_files})

qt_add_resources(vardel_app vardel_pictures_qrc
  PREFIX /pictures
  BASE ${CMAKE_BINARY_DIR}/pictures
  FILES ${VARDEL_ABOUT_PICTURE}
  OUTPUT_TARGETS vardel_picture_targets)
# Qt attaches the drawing rule to its own helper targets too; with Makefiles
# each of them would run it again at the same time. All of them wait for
# vardel_pictures instead, so the rule runs once and they find it done.
add_dependencies(vardel_app vardel_pictures)
foreach(t IN LISTS vardel_picture_targets ITEMS vardel_app_vardel_pictures_qrc vardel_app_other_files)
  if(TARGET ${t})
    add_dependencies(${t} vardel_pictures)
  endif()
endforeach()
