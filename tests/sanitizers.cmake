# Sanitized build (VARDEL_SANITIZE): one waiver.
#
# TestFileCommands::tooManyOpenFiles uses up every file descriptor on purpose.
# UBSan's vptr check needs a descriptor (a pipe) to probe the object it checks;
# without one it reports a sound exception object as having an "invalid vptr".
# Its runtime suppressions cannot help: matching them needs descriptors too. So
# the vptr check alone is left out of the two files that run while no
# descriptor is free: that test and the error types' constructors.
if(VARDEL_SANITIZE)
  if(TARGET tst_file_commands)
    target_compile_options(tst_file_commands PRIVATE -fno-sanitize=vptr)
  endif()
  set_source_files_properties(${PROJECT_SOURCE_DIR}/core/system_error.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
