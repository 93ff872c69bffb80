# The install step and the Debian package, checked from the build tree ctest runs in.
add_test(NAME package_test
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/package_test.sh
          ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${VARDEL_INSTALL_PROGRAM_DIR} ${PROJECT_VERSION}
          ${VARDEL_INSTALL_LINK_DIR})
set_tests_properties(package_test PROPERTIES LABELS package TIMEOUT 300 RESOURCE_LOCK xserver)

# The Debian mirror the clean install takes from the machine's apt sources.
add_test(NAME apt_mirror_test COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/apt_mirror_test.sh)
set_tests_properties(apt_mirror_test PROPERTIES LABELS package TIMEOUT 60)
