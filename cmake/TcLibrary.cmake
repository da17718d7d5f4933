# One static library per folder. Sources are picked up from the folder (and its
# sub-folders) so that adding a file needs no edit of a shared list.
# GCC 12 reports false array-bounds and stringop-overflow errors inside the
# standard library's string code at -O2; those two stay warnings.
set(TC_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TC_WARNINGS -Wno-error=array-bounds -Wno-error=stringop-overflow)
endif()

function(tc_warnings target)
  target_compile_options(${target} PRIVATE ${TC_WARNINGS})
endfunction()

# tc_library(<name> [EXCLUDE <regex>] [DEPS <lib>...])
function(tc_library name)
  cmake_parse_arguments(TL "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(TL_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${TL_EXCLUDE}")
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
