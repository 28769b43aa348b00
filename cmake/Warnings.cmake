# Warnings on our own targets only; library headers are included as system headers.
# ZD_WERROR turns them into errors. The presets and CI switch it on; a user's or packager's own
# build type leaves it off, so a new compiler's warning never stops their build.
option(ZD_WERROR "Treat compiler warnings on our own code as errors" OFF)

function(zd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ZD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
