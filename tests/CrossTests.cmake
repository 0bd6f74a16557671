# Tests of a cross build: the programs run under the emulator (Wine), in a
# prefix of this build tree's own that is created once, before any of them.
set(KV_NATIVE_SCENARIO "" CACHE FILEPATH
    "The native build's engine_scenario, whose output this build's must equal")

set(kv_wine_env
  WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
  WINEARCH=win32
  WINEDEBUG=-all
  # No installer dialogs for .NET or the HTML engine while the prefix is made.
  WINEDLLOVERRIDES=mscoree,mshtml=)

add_test(NAME wine_prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)

if(KV_NATIVE_SCENARIO)
  add_test(NAME engine_scenario_matches_native
           COMMAND ${CMAKE_COMMAND} -DNATIVE=${KV_NATIVE_SCENARIO}
                   -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
                   -DTARGET=$<TARGET_FILE:engine_scenario>
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/SameOutput.cmake)
else()
  message(STATUS "KV_NATIVE_SCENARIO not set: output not compared with a native build")
endif()

get_property(kv_tests DIRECTORY PROPERTY TESTS)
set_tests_properties(${kv_tests} PROPERTIES ENVIRONMENT "${kv_wine_env}")
list(REMOVE_ITEM kv_tests wine_prefix)
set_tests_properties(${kv_tests} PROPERTIES FIXTURES_REQUIRED wine)
