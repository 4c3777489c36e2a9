# cmake -DSRC=<file> -DDST=<file> -P CopyIfExists.cmake
# Copies SRC to DST when SRC exists and differs; does nothing otherwise.
if(EXISTS "${SRC}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${SRC}" "${DST}")
endif()
