# Warnings every target of ours builds with (clang, which the fuzz builds use,
# has no -Wshadow=local).
function(qm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                           -Wnon-virtual-dtor)
endfunction()
