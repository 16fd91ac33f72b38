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

# Every program: warnings, and in sanitizer builds the runtime options that make undefined
# behaviour fatal (an object file, since nothing would pull it out of a static library).
function(orrin_executable target)
  orrin_warnings(${target})
  if(TARGET orrin_sanitizer_options)
    target_link_libraries(${target} PRIVATE orrin_sanitizer_options)
  endif()
endfunction()
