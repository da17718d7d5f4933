# One static library per folder. Sources are picked up from the folder (and its
# sub-folders) so that adding a file needs no edit of a shared list.
# GCC 12 reports false array-bounds and stringop-overflow errors inside the
# standard library's string code at -O2; those two stay warnings.
set(TC_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TC_WARNINGS -Wno-error=array-bounds -Wno-error=stringop-overflow)
  # GCC's warnings that follow values through the optimised code see the
  # sanitizers' instrumentation as paths of their own (a loop index in any
  # range, the standard library's regex state uninitialised): in the
  # sanitizer builds they stay warnings; the plain build keeps them errors.
  if(TC_SANITIZE)
    list(APPEND TC_WARNINGS -Wno-error=maybe-uninitialized -Wno-error=format-truncation)
  endif()
endif()

function(tc_warnings target)
  target_compile_options(${target} PRIVATE ${TC_WARNINGS})
endfunction()

# Many small files over the same headers compile faster in batches: each file
# alone pays for parsing the shared headers and for its own copy of every
# template it uses. tc_batch_units(<out> <name> <size> <regex> <file>...) puts
# up to <size> files into one compiled unit (cmake/batch_unit.cmake: each file
# inside a namespace of its own, so the names a file keeps to itself stay
# apart). Only files with a line matching <regex> and none that opens a named
# namespace are batched: a file that defines what a header declares must stay
# in the header's namespace, so it is compiled alone. With ONLY_ANONYMOUS, a
# file is batched only when every line outside its anonymous namespace that
# starts a declaration (a letter in the first column) matches <regex>: a
# sheet that defines a function or variable other files use is compiled alone.
# A batch never spans two folders (unless ACROSS_FOLDERS): what one file's
# headers declare at file scope can clash with another area's headers, and a
# file added to one folder changes the batches of that folder only. <out> gets the units and the files
# compiled alone; with KEEP_ORDER in the files' order (a file compiled alone
# ends the batch before it). A size of 1 turns batching off.
function(tc_batch_units out name size regex)
  cmake_parse_arguments(BU "ONLY_ANONYMOUS;KEEP_ORDER;ACROSS_FOLDERS" "" "" ${ARGN})
  set(units "")
  set(files "")
  set(batch_folder "")
  set(n 0)
  # The unit of the files gathered so far.
  macro(tc_flush_batch)
    if(files)
      math(EXPR n "${n} + 1")
      set(unit "${CMAKE_CURRENT_BINARY_DIR}/batches/${name}_${n}.cpp")
      add_custom_command(OUTPUT "${unit}"
        COMMAND ${CMAKE_COMMAND} -DOUT=${unit} "-DFILES=${files}" -P ${PROJECT_SOURCE_DIR}/cmake/batch_unit.cmake
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/batch_unit.cmake
        COMMENT "Batching ${name} (${n})" VERBATIM)
      # A class in a file's anonymous namespace used by another of its classes
      # is fine in its own file; GCC only warns when that file is included.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_source_files_properties("${unit}" PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
      endif()
      list(APPEND units "${unit}")
      set(files "")
    endif()
  endmacro()
  foreach(src IN LISTS BU_UNPARSED_ARGUMENTS)
    file(STRINGS "${src}" marks REGEX "${regex}")
    file(STRINGS "${src}" reopens REGEX "^namespace [A-Za-z_][A-Za-z0-9_:]*[ \t]*{")
    if(marks AND BU_ONLY_ANONYMOUS)
      # The file without its anonymous namespace (from its first line
      # "namespace {" to its last "}  // namespace").
      file(READ "${src}" text)
      string(FIND "${text}" "\nnamespace {\n" open)
      string(FIND "${text}" "\n}  // namespace" close REVERSE)
      if(open GREATER -1 AND close GREATER open)
        string(SUBSTRING "${text}" 0 ${open} before)
        string(SUBSTRING "${text}" ${close} -1 after)
        set(text "${before}${after}")
      endif()
      # (A ";" would split the lines as a list.)
      string(REPLACE ";" "," text "${text}")
      string(REGEX MATCHALL "\n[A-Za-z_][^\n]*" outside "${text}")
      foreach(line IN LISTS outside)
        string(SUBSTRING "${line}" 1 -1 line)
        if(NOT line MATCHES "${regex}")
          set(marks "")
        endif()
      endforeach()
    endif()
    if(marks AND NOT reopens AND size GREATER 1)
      get_filename_component(folder "${src}" DIRECTORY)
      if(NOT folder STREQUAL batch_folder AND NOT BU_ACROSS_FOLDERS)
        tc_flush_batch()
        set(batch_folder "${folder}")
      endif()
      list(APPEND files "${src}")
      list(LENGTH files count)
      if(count EQUAL size)
        tc_flush_batch()
      endif()
    else()
      if(BU_KEEP_ORDER)
        tc_flush_batch()
      endif()
      list(APPEND units "${src}")
    endif()
  endforeach()
  tc_flush_batch()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# tc_library(<name> [EXCLUDE <regex>] [DEPS <lib>...] [BATCH <size> <regex>])
# BATCH compiles the files that match <regex> in batches (tc_batch_units, with
# ONLY_ANONYMOUS).
function(tc_library name)
  cmake_parse_arguments(TL "" "EXCLUDE" "DEPS;BATCH" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(TL_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${TL_EXCLUDE}")
  endif()
  if(srcs AND TL_BATCH)
    list(GET TL_BATCH 0 size)
    list(GET TL_BATCH 1 regex)
    tc_batch_units(srcs ${name} ${size} "${regex}" ONLY_ANONYMOUS ${srcs})
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${TL_DEPS})
    tc_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${TL_DEPS})
  endif()
endfunction()
