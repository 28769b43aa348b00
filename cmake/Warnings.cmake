# Warnings as errors on our own targets only; library headers are included as system headers.
function(zd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
