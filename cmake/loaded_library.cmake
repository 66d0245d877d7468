# Libraries that programs load on first use (dlopen) rather than at start:
# what a source file needs to load one, and what the packages must name.
# Costs a run of objdump and of dpkg when the build is configured.

# quillet_loaded_library(<target> <name> <package list> <library file>)
# gives <target> the compile definition <name>="<soname of the file>" and
# adds the Debian package that holds the file (when dpkg knows it) to the
# global list <package list>, which the packages' Depends take.
function(quillet_loaded_library target name package_list library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library}
                  OUTPUT_VARIABLE headers ERROR_QUIET)
  get_filename_component(soname ${library} NAME)
  if(headers MATCHES "SONAME +([^ \n]+)")
    set(soname ${CMAKE_MATCH_1})
  endif()
  target_compile_definitions(${target} PRIVATE ${name}="${soname}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  file(REAL_PATH ${library} file)
  execute_process(COMMAND dpkg -S ${file} OUTPUT_VARIABLE owner ERROR_QUIET)
  if(owner MATCHES "^([^:, ]+)")
    set_property(GLOBAL APPEND PROPERTY ${package_list} ${CMAKE_MATCH_1})
  endif()
endfunction()
