# Copies the readable data files of the repository (data/config, data/lang)
# into the program folder (${ORVIDE_BIN_DIR}/data), so that Orvide.exe finds
# them beside itself. Files are copied when they change.
set(ORVIDE_INSTALLED_DATA)
foreach(folder config lang)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data
       ${CMAKE_SOURCE_DIR}/data/${folder}/*)
  foreach(rel ${data_files})
    set(out ${ORVIDE_BIN_DIR}/data/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/${rel} ${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/data/${rel}
      COMMENT "Installing data/${rel}" VERBATIM)
    list(APPEND ORVIDE_INSTALLED_DATA ${out})
  endforeach()
endforeach()
add_custom_target(orvide_data ALL DEPENDS ${ORVIDE_INSTALLED_DATA})
