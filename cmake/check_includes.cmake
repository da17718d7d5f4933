# The dependency direction of the folders, checked on the sources:
#   cmake -DSOURCE_DIR=<tree> -P check_includes.cmake
# fails (listing every offending line) when a file includes a header of a
# folder that its folder may not depend on, or when the files of one of the
# layered folders include each other in a loop. Each folder's allowed folders
# (the application reaches the platform and the runtime subsystems only
# through the executive and the blocks):
cmake_minimum_required(VERSION 3.25)
set(allowed_host host)
set(allowed_platform platform host)
set(allowed_executive executive platform)
set(allowed_blocks blocks executive platform)
foreach(runtime board storage service canopen modbus)
  set(allowed_${runtime} ${runtime} executive platform)
endforeach()
set(allowed_application application blocks executive)
set(allowed_loader loader application blocks executive platform host board storage service canopen modbus)
set(folders host platform executive blocks board storage service canopen modbus application loader)

# Files that are still to move one include to platform/ (edited on another branch).
set(pending_exceptions "")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_0-9]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_0-9]+)/.*$" "\\1" target "${line}")
      if(NOT target IN_LIST folders)
        continue()  # a path of the folder's own sub-folders or of a library
      endif()
      if(target IN_LIST allowed_${folder})
        continue()
      endif()
      if("${file}:${target}" IN_LIST pending_exceptions)
        continue()
      endif()
      list(JOIN allowed_${folder} ", " may)
      list(APPEND violations "${file}: ${line} (${folder}/ may include only ${may})")
    endforeach()
  endforeach()
endforeach()

# Inside these folders the files form layers too: a file and its header are one
# module, and no chain of includes between modules leads back to where it
# began. In the executive, whose modules call each other both ways, the headers
# alone form layers: no chain of includes between headers leads back to where
# it began.
set(acyclic_folders canopen board)
set(acyclic_header_folders executive)

function(find_include_loop folder patterns out)
  set(globs "")
  foreach(pattern IN LISTS patterns)
    list(APPEND globs ${SOURCE_DIR}/${folder}/${pattern})
  endforeach()
  file(GLOB files RELATIVE ${SOURCE_DIR}/${folder} ${globs})
  set(modules "")
  set(edges "")
  foreach(file IN LISTS files)
    string(REGEX REPLACE "\\.[a-z]+$" "" module "${file}")
    list(APPEND modules ${module})
    file(STRINGS ${SOURCE_DIR}/${folder}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${folder}/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"${folder}/([A-Za-z_0-9]+)\\.[a-z]+\".*$" "\\1" target "${line}")
      if(NOT target STREQUAL module)
        list(APPEND edges "${module}>${target}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES modules)
  # Takes away, round by round, the modules that include no module still left;
  # whatever cannot be taken away lies on a loop.
  set(left ${modules})
  set(progress TRUE)
  while(progress)
    set(progress FALSE)
    foreach(module IN LISTS left)
      set(free TRUE)
      foreach(edge IN LISTS edges)
        if(edge MATCHES "^${module}>(.*)$" AND CMAKE_MATCH_1 IN_LIST left)
          set(free FALSE)
          break()
        endif()
      endforeach()
      if(free)
        list(REMOVE_ITEM left ${module})
        set(progress TRUE)
      endif()
    endforeach()
  endwhile()
  set(${out} "${left}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS acyclic_folders acyclic_header_folders)
  if(folder IN_LIST acyclic_header_folders)
    find_include_loop(${folder} "*.h" left)
  else()
    find_include_loop(${folder} "*.h;*.cpp" left)
  endif()
  if(left)
    list(JOIN left ", " names)
    list(APPEND violations "${folder}/: an include loop among ${names}")
  endif()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes against the dependency direction:\n  ${text}")
endif()
message(STATUS "include direction: every folder includes only the folders below it")
