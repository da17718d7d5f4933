# The dependency direction of the folders, checked on the sources:
#   cmake -DSOURCE_DIR=<tree> -P check_includes.cmake
# fails (listing every offending line) when a file includes a header of a
# folder that its folder may not depend on. Each folder's allowed folders:
cmake_minimum_required(VERSION 3.25)
set(allowed_host host)
set(allowed_platform platform host)
set(allowed_executive executive platform)
set(allowed_blocks blocks executive platform)
foreach(runtime board storage service canopen modbus)
  set(allowed_${runtime} ${runtime} executive platform)
endforeach()
set(allowed_application application blocks executive platform)
set(allowed_loader loader application blocks executive platform host board storage service canopen modbus)
set(folders host platform executive blocks board storage service canopen modbus application loader)

# Files that are still to move one include to platform/ (edited on another branch).
set(pending_exceptions "service/TwSid.cpp:host")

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

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes against the dependency direction:\n  ${text}")
endif()
message(STATUS "include direction: every folder includes only the folders below it")
