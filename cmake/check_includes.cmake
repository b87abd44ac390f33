# The include stages let a library see only the headers of what it links; this check closes the
# two ways around them, over every file of src/:
#   - a path that climbs out of its folder (#include "../match/Ball.h") or starts at the root;
#   - a library's header (<SDL.h>, <sqlite3.h>, ...) outside the folders allowed to include it.
# The build runs it (the kick_include_check target) whenever a file of src/ changes:
#   cmake -DSOURCE_DIR=.../src -DRULES=<file> -DSTAMP=<file> -P cmake/check_includes.cmake
# RULES sets KICK_INCLUDE_RULES, entries "PATTERN=folder,folder": PATTERN a regular expression
# matched at the start of a header's name, the folders of src/ that may include it (none: no
# folder may).
include(${RULES})
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(header MATCHES "^(\\.\\.?/|/)")
      string(APPEND faults "src/${file}: ${line}\n  climbs past the include stages: include \"folder/header.h\" "
                           "of a layer this one links (docs/architecture.md, Layers)\n")
      continue()
    endif()
    foreach(rule IN LISTS KICK_INCLUDE_RULES)
      string(FIND "${rule}" "=" eq)
      string(SUBSTRING "${rule}" 0 ${eq} pattern)
      math(EXPR from "${eq} + 1")
      string(SUBSTRING "${rule}" ${from} -1 allowed)
      if(NOT header MATCHES "^(${pattern})")
        continue()
      endif()
      string(REPLACE "," ";" folders "${allowed}")
      set(where "")
      set(ok FALSE)
      foreach(folder IN LISTS folders)
        if(file MATCHES "^${folder}/")
          set(ok TRUE)
        endif()
        list(APPEND where "src/${folder}/")
      endforeach()
      if(NOT ok)
        list(JOIN where ", " where)
        if(where STREQUAL "")
          set(where "by no folder of src/")
        else()
          set(where "only by ${where}")
        endif()
        string(APPEND faults "src/${file}: ${line}\n  ${header} may be included ${where} "
                             "(docs/architecture.md, Layers)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes the layer table does not allow:\n${faults}")
endif()
file(TOUCH ${STAMP})
