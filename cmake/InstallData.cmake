# The program's data folder, ${ORVIDE_DATA_DIR} (data/ beside Orvide.exe),
# made from the readable sources under data-src:
# - data-src/config and data-src/lang are copied as they are (here);
# - data-src/shaders, data-src/scene and data-src/textures are turned into
#   effect files, the scene file and the pictures by the project's tools
#   (tools/fxc, tools/scenegen).
# The test programs (build/tests-bin) get a copy of the data folder too, so
# that tests see the installed files where the program finds them: beside
# the executable. Every file is made or copied only when its source changes.
set(ORVIDE_DATA_DIR ${ORVIDE_BIN_DIR}/data)
set(ORVIDE_TEST_DATA_DIR ${CMAKE_BINARY_DIR}/tests-bin/data)

# Records a file of ${ORVIDE_DATA_DIR} for the test programs' copy.
function(orvide_mirror_data_for_tests file)
  set_property(GLOBAL APPEND PROPERTY ORVIDE_MIRRORED_DATA ${file})
endfunction()

# After every data file is recorded: the target orvide_test_data copies them
# all into the test programs' data folder; `producers` are the targets that
# make them.
function(orvide_finish_test_data)
  get_property(files GLOBAL PROPERTY ORVIDE_MIRRORED_DATA)
  set(copies)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${ORVIDE_DATA_DIR} ${file})
    set(copy ${ORVIDE_TEST_DATA_DIR}/${rel})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
      DEPENDS ${file}
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(orvide_test_data ALL DEPENDS ${copies})
  if(ARGN)
    add_dependencies(orvide_test_data ${ARGN})
  endif()
endfunction()

set(ORVIDE_INSTALLED_DATA)
foreach(folder config lang)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data-src
       ${CMAKE_SOURCE_DIR}/data-src/${folder}/*)
  foreach(rel ${data_files})
    set(out ${ORVIDE_DATA_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data-src/${rel} ${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/data-src/${rel}
      COMMENT "Installing data/${rel}" VERBATIM)
    list(APPEND ORVIDE_INSTALLED_DATA ${out})
    orvide_mirror_data_for_tests(${out})
  endforeach()
endforeach()
add_custom_target(orvide_data ALL DEPENDS ${ORVIDE_INSTALLED_DATA})
