# write_if_changed(PATH CONTENT): writes CONTENT to PATH unless PATH already
# holds exactly that, so that the objects built from a generated file are
# not rebuilt when a generator runs again with the same result. Costs one
# read of the old file.
function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
