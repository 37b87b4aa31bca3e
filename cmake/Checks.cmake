# Checks of the source tree that ctest runs beside the tests (none needs Wine):
#   include_rules      no floor includes a header of a floor above it
#                      (scripts/check-includes.sh over cmake/layers.txt);
#   headers_alone      every header under src/ compiles on its own, included
#                      twice in a row (orvide_headers_alone);
#   floors_link_alone  every floor links into a program with only the floors
#                      below it (orvide_floors_alone);
#   source_format      every source, test and benchmark is as .clang-format
#                      makes it (scripts/check-format.sh; --fix formats);
#   program_data       building the target Orvide alone makes every data
#                      file the program reads (scripts/check-program-data.sh).
# The two build checks build their targets, which `make` alone leaves out.

add_test(NAME include_rules COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-includes.sh ${CMAKE_SOURCE_DIR})
add_test(NAME source_format COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-format.sh ${CMAKE_SOURCE_DIR})

# One translation unit per header: the header, twice.
file(GLOB_RECURSE ORVIDE_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*.h)
set(ORVIDE_HEADER_UNITS)
foreach(header ${ORVIDE_HEADERS})
  set(unit ${CMAKE_BINARY_DIR}/headers-alone/${header}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
  list(APPEND ORVIDE_HEADER_UNITS ${unit})
endforeach()
add_library(orvide_headers_alone OBJECT EXCLUDE_FROM_ALL ${ORVIDE_HEADER_UNITS})
target_include_directories(orvide_headers_alone PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated
                           ${ORVIDE_DEPS_DIR}/minizip/include)
target_compile_options(orvide_headers_alone PRIVATE ${ORVIDE_WARNINGS})

# One program per floor that has a library of its own: an empty main linked
# with that library, which brings the floors below it and nothing else.
set(ORVIDE_FLOOR_PROGRAMS)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/floors-alone/main.cpp CONTENT "int main() { return 0; }\n" @ONLY)
foreach(layer ${ORVIDE_LAYERS})
  set(library ${ORVIDE_LAYER_${layer}_LIBRARY})
  if(library STREQUAL "-")
    continue()
  endif()
  get_target_property(type ${library} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    continue()
  endif()
  add_executable(floor_${layer}_alone EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/floors-alone/main.cpp)
  target_link_libraries(floor_${layer}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  set_target_properties(floor_${layer}_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floors-alone)
  list(APPEND ORVIDE_FLOOR_PROGRAMS floor_${layer}_alone)
endforeach()
add_custom_target(orvide_floors_alone DEPENDS ${ORVIDE_FLOOR_PROGRAMS})

# Both build inside the build tree, one at a time.
add_test(NAME headers_alone
         COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target orvide_headers_alone --parallel 4)
add_test(NAME floors_link_alone
         COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target orvide_floors_alone --parallel 4)
set_tests_properties(headers_alone floors_link_alone PROPERTIES RESOURCE_LOCK build_tree TIMEOUT 900)

# Takes files of bin/data away for the time of one build: no other test
# beside it (the tests and a started Orvide read them, the build checks build
# in the same tree).
add_test(NAME program_data COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-program-data.sh ${CMAKE_BINARY_DIR})
set_tests_properties(program_data PROPERTIES RUN_SERIAL TRUE TIMEOUT 900)
