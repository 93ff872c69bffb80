# Desktop integration and the Debian package.
#
# Install layout (below the prefix):
#   ${VARDEL_INSTALL_PROGRAM_DIR}/vardel-cube        the program, with its cursors/ folder beside it
#   ${VARDEL_INSTALL_LINK_DIR}/vardel-cube           relative link to it; the program finds its folder
#                                                    through /proc/self/exe, so the link costs nothing
#   share/applications, share/metainfo, share/icons  the launcher, the software-centre entry, the icons
#   share/mime/packages                              the file type of *.cube
#   share/man/man6, share/doc/vardel-cube            the manual page, the changelog and the copyright

set(vardel_packaging_dir ${CMAKE_CURRENT_LIST_DIR})

# The program finds its installed icons from its own folder.
file(RELATIVE_PATH vardel_icons_from_program
     "/prefix/${VARDEL_INSTALL_PROGRAM_DIR}" "/prefix/${CMAKE_INSTALL_DATADIR}/icons/hicolor")
target_compile_definitions(vardel_app PRIVATE VARDEL_ICONS_FROM_PROGRAM="${vardel_icons_from_program}")

# ---- the link to the real program
if(IS_ABSOLUTE "${VARDEL_INSTALL_LINK_DIR}" OR IS_ABSOLUTE "${VARDEL_INSTALL_PROGRAM_DIR}")
  # An absolute directory cannot be related to the prefix; link absolutely.
  set(vardel_link_target "${VARDEL_INSTALL_PROGRAM_DIR}/vardel-cube")
  if(NOT IS_ABSOLUTE "${vardel_link_target}")
    set(vardel_link_target "${CMAKE_INSTALL_PREFIX}/${vardel_link_target}")
  endif()
else()
  # Relative, so the prefix can be moved or staged (DESTDIR, CPack) and the link still points home.
  file(RELATIVE_PATH vardel_link_target
       "/prefix/${VARDEL_INSTALL_LINK_DIR}" "/prefix/${VARDEL_INSTALL_PROGRAM_DIR}/vardel-cube")
endif()
if(NOT vardel_link_target STREQUAL "vardel-cube")
  install(CODE "
    set(vardel_bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VARDEL_INSTALL_LINK_DIR}\")
    if(IS_ABSOLUTE \"${VARDEL_INSTALL_LINK_DIR}\")
      set(vardel_bin_dir \"\$ENV{DESTDIR}${VARDEL_INSTALL_LINK_DIR}\")
    endif()
    message(STATUS \"Installing: \${vardel_bin_dir}/vardel-cube -> ${vardel_link_target}\")
    file(MAKE_DIRECTORY \"\${vardel_bin_dir}\")
    file(REMOVE \"\${vardel_bin_dir}/vardel-cube\")
    file(CREATE_LINK \"${vardel_link_target}\" \"\${vardel_bin_dir}/vardel-cube\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${vardel_bin_dir}/vardel-cube\")
  ")
endif()

# ---- manual page and changelog, compressed as Debian keeps them (gzip -9n: no name, no time stamp)
set(vardel_gzipped)
foreach(part vardel-cube.6 changelog)
  set(out ${CMAKE_BINARY_DIR}/packaging/${part}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9nc '${vardel_packaging_dir}/${part}' > '${out}'"
    DEPENDS ${vardel_packaging_dir}/${part}
    COMMENT "Compressing ${part}"
    VERBATIM)
  list(APPEND vardel_gzipped ${out})
endforeach()
add_custom_target(vardel_gzipped_docs ALL DEPENDS ${vardel_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/vardel-cube.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vardel-cube)

# ---- launcher, software-centre entry, icons, licence
# The launcher names the program by its full path, written at install time.
install(CODE "
  set(vardel_desktop_source \"${vardel_packaging_dir}/vardel-cube.desktop\")
  set(vardel_link_dir \"${VARDEL_INSTALL_LINK_DIR}\")
  set(vardel_data_dir \"${CMAKE_INSTALL_DATADIR}\")
  set(vardel_work_dir \"${CMAKE_BINARY_DIR}/packaging/launcher\")
")
install(SCRIPT ${vardel_packaging_dir}/install_desktop_entry.cmake)
install(FILES ${vardel_packaging_dir}/io.github.vardelcube.vardelcube.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${vardel_packaging_dir}/vardel-cube-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vardel-cube.xml)
# Drawn at build time by tools/ (when that generator is part of the tree).
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        OPTIONAL
        FILES_MATCHING PATTERN "vardel-cube.png" PATTERN "vardel-cube.svg")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vardel-cube RENAME copyright)

# ---- Debian package: cpack --config CPackConfig.cmake  ->  vardel-cube_<version>_<arch>.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardel-cube)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vardel Cube developers")
set(VARDEL_PACKAGE_MAINTAINER "Vardel Cube developers <vardel-cube@vardelcube.github.io>"
    CACHE STRING "Maintainer of the Debian package: name and mail address")
set(CPACK_PACKAGE_CONTACT "${VARDEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of the 3x3x3 cube puzzle (German interface)")
# Lines of at most 80 characters, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Vardel Cube shows the 3x3x3 cube puzzle unfolded as a net of six sticker"
  "grids. Paint stickers, turn slices with the mouse, the letter keys or by"
  "number, scramble the cube, follow every turn in an event log, undo and redo,"
  "type move sequences in the usual notation, check a painted cube and solve it,"
  "save and open cubes as small text files, and watch the cube turn in a 3D"
  "window. The program's texts are in German.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# libc, libstdc++ and the Qt 6 libraries come from dpkg-shlibdeps; the xcb platform plugin ships in
# libqt6gui6. What the linker cannot see is listed here: German key names and dialogs (qtbase_de)
# and the free look-alikes of the Windows fonts the windows ask for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, fonts-dejavu-core, fonts-comic-neue, fonts-urw-base35")

include(CPack)
