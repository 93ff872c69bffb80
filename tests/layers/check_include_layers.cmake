# Fails when an #include points up the layers: core sees no Qt and nothing above
# it, ui sees neither windows/ nor app/, windows/ does not see app/; the
# build-time tools and the fuzz harness see no window and no wiring. Tests and
# benchmarks start the program as main() does and may use the wiring.
# Run as: cmake -DROOT=<source tree> -P check_include_layers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# layer folder -> include patterns it must not use
set(forbidden_core "^[<\"](Q[A-Za-z]*|Qt[A-Za-z]*/.*)[>\"]$;^[<\"](ui|windows|app)/")
set(forbidden_ui "^[<\"](windows|app)/")
set(forbidden_windows "^[<\"]app/")
set(forbidden_tools "^[<\"](windows|app)/")
set(forbidden_fuzz "^[<\"](windows|app)/")

set(violations "")
foreach(layer core ui windows tools fuzz)
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.hpp ${ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*$" "\\1" target "${line}")
      foreach(pattern IN LISTS forbidden_${layer})
        if(target MATCHES "${pattern}")
          file(RELATIVE_PATH shown ${ROOT} ${file})
          string(APPEND violations "  ${shown}: #include ${target}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "includes against the layers (app -> windows -> ui -> core):\n${violations}")
endif()
message(STATUS "include layers kept")
