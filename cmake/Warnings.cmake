# Every target of the project opts in with velmo_warnings(target).
function(velmo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
