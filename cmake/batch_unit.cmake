# Writes one compiled unit for a batch of source files (cmake -P, at build
# time): every include line of the batch first, at file scope, then each file
# included whole inside a namespace of its own. A file's own includes are then
# already done, and the names each file keeps to itself (its anonymous
# namespace, its fixtures and helpers) stay apart from the other files' names.
# Diagnostics, `__FILE__` and the places declarations record still name the
# file and its lines.
#   -DOUT=<unit.cpp> -DFILES=<file;file;...>
cmake_minimum_required(VERSION 3.25)
set(includes "")
set(bodies "")
foreach(f IN LISTS FILES)
  # Headers only: a fragment a file includes in the middle of its code stays
  # where it is.
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+(<[^>]*>|\"[^\"]*\\.h\")")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line IN_LIST includes)
      list(APPEND includes "${line}")
    endif()
  endforeach()
  string(MAKE_C_IDENTIFIER "tc_file_${f}" ns)
  string(APPEND bodies "namespace ${ns} {\n#include \"${f}\"\n}  // namespace ${ns}\n")
endforeach()
list(JOIN includes "\n" head)
set(text "// Generated from the files named below; see cmake/batch_unit.cmake.\n${head}\n\n${bodies}")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
