# Every target of the project opts in with velmo_warnings(target).
option(VELMO_WERROR "Treat compiler warnings as errors (scripts/test sets it)" OFF)

function(velmo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${VELMO_WERROR}>:-Werror>)
endfunction()
