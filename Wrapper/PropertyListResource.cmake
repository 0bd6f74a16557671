# The property list resource's bytes come from PropertyList.h alone: a small
# program, built with the build machine's own compiler, writes them to a file
# that PropertyList.rc names.
find_program(KV_BUILD_MACHINE_CXX NAMES c++ g++ clang++ REQUIRED)

set(kv_pipl_bytes ${CMAKE_CURRENT_BINARY_DIR}/PropertyList.bin)
set(kv_pipl_writer ${CMAKE_CURRENT_BINARY_DIR}/write_property_list)
add_custom_command(
  OUTPUT ${kv_pipl_bytes}
  COMMAND ${KV_BUILD_MACHINE_CXX} -std=c++17 -Wall -Wextra -Werror
          -I${CMAKE_CURRENT_SOURCE_DIR} -I${PROJECT_SOURCE_DIR}/platform/host/include
          -MD -MT ${kv_pipl_bytes} -MF ${kv_pipl_bytes}.d
          -o ${kv_pipl_writer} ${CMAKE_CURRENT_SOURCE_DIR}/WritePropertyList.cpp
  COMMAND ${kv_pipl_writer} ${kv_pipl_bytes}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/WritePropertyList.cpp
  DEPFILE ${kv_pipl_bytes}.d
  COMMENT "Writing the property list for the resource compiler"
  VERBATIM)
set_source_files_properties(PropertyList.rc PROPERTIES OBJECT_DEPENDS ${kv_pipl_bytes})
# The resource compiler looks for PropertyList.bin along the include path.
target_include_directories(KestroVask PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
