# Each layer is one library made of every source file under its folder, so adding a
# class means adding its two files and nothing else.
function(orrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

function(orrin_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} STATIC "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  orrin_warnings(${name})
endfunction()
