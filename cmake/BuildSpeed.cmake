# Line tables are enough for a backtrace or a sanitizer's report; full debug
# information made every compile half again as long and each program that
# links the whole client 400 MB. Only the stock flags are changed: flags a
# developer chose stay theirs (a Debug build keeps full information).
foreach(lang C CXX)
  if(CMAKE_${lang}_FLAGS_RELWITHDEBINFO STREQUAL "-O2 -g -DNDEBUG")
    set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING
        "Flags used by the compiler during RelWithDebInfo builds." FORCE)
  endif()
endforeach()

# lld links the test programs in a third of the time GNU ld takes.
find_program(QM_LLD ld.lld)
if(QM_LLD)
  add_link_options(-fuse-ld=lld)
endif()
