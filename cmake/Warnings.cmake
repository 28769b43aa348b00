# Warnings on our own targets only; library headers are included as system headers.
# ZD_WERROR turns them into errors. The presets and CI switch it on; a user's or packager's own
# build type leaves it off, so a new compiler's warning never stops their build.
option(ZD_WERROR "Treat compiler warnings on our own code as errors" OFF)

function(zd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # g++ 12 at -O3 reports a false -Wrestrict "may overlap" inside libstdc++'s own operator+
  # wherever a string literal is joined to a temporary string ("+" + std::to_string(n)). It fires
  # on correct code all over the tree and only in Release, so that one check is left off there
  # for g++ 12 rather than bending every such line around the compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
  if(ZD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
