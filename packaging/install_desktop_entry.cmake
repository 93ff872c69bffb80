# Run by `cmake --install` and CPack: writes the launcher with the program's full path in Exec.
# The path is the prefix at install time (CPack's /usr, or the one given to cmake --install),
# so a file manager run by root, whose PATH lacks /usr/games, finds the program too.
# Set before: vardel_desktop_source, vardel_link_dir (absolute, or below the prefix),
# vardel_data_dir (below the prefix), vardel_work_dir (a folder of the build tree).
if(IS_ABSOLUTE "${vardel_link_dir}")
  set(vardel_exec "${vardel_link_dir}/vardel-cube")
else()
  set(vardel_exec "${CMAKE_INSTALL_PREFIX}/${vardel_link_dir}/vardel-cube")
endif()
# A path with a space or another reserved character goes in double quotes, with " ` $ \ escaped,
# then every backslash doubled and % as %%, as the desktop entry's rules ask.
if(vardel_exec MATCHES "[^-A-Za-z0-9_./+]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" vardel_exec "${vardel_exec}")
  set(vardel_exec "\"${vardel_exec}\"")
  string(REPLACE "\\" "\\\\" vardel_exec "${vardel_exec}")
  string(REPLACE "%" "%%" vardel_exec "${vardel_exec}")
endif()
file(READ "${vardel_desktop_source}" vardel_entry)
string(REPLACE "\nExec=vardel-cube " "\nExec=${vardel_exec} " vardel_entry "${vardel_entry}")
file(MAKE_DIRECTORY "${vardel_work_dir}")
file(WRITE "${vardel_work_dir}/vardel-cube.desktop" "${vardel_entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${vardel_data_dir}/applications" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${vardel_work_dir}/vardel-cube.desktop")
