# The six arrow cursor files, drawn at build time into cursors/ beside the built program.
add_executable(make_cursors ${CMAKE_CURRENT_LIST_DIR}/make_cursors.cpp)
set_target_properties(make_cursors PROPERTIES AUTOMOC OFF)  # plain C++, no Qt

set(VARDEL_CURSOR_DIR ${CMAKE_BINARY_DIR}/cursors)
set(arrow_cursor_files)
foreach(name IN ITEMS left right up down tr tl)
  list(APPEND arrow_cursor_files ${VARDEL_CURSOR_DIR}/${name}_gn.cur)
endforeach()

add_custom_command(
  OUTPUT ${arrow_cursor_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VARDEL_CURSOR_DIR}
  COMMAND make_cursors ${VARDEL_CURSOR_DIR}
  DEPENDS make_cursors
  COMMENT "Drawing the arrow cursors"
  VERBATIM)
add_custom_target(arrow_cursors ALL DEPENDS ${arrow_cursor_files})
add_dependencies(vardel-cube arrow_cursors)

# A packaging step may move the program; the cursors always go beside it.
if(NOT DEFINED VARDEL_INSTALL_PROGRAM_DIR)
  set(VARDEL_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${VARDEL_CURSOR_DIR} DESTINATION ${VARDEL_INSTALL_PROGRAM_DIR})
