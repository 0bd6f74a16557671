# Fails unless LIBRARY defines exactly the dynamic symbols listed in EXPECTED
# (a ;-list). Run as: cmake -DLIBRARY=... -DEXPECTED=... -P CheckExports.cmake
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ [TDBRVWi] [^\n]+" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-f]+ . " "" name "${line}")
  list(APPEND found ${name})
endforeach()
list(SORT found)
list(SORT EXPECTED)
if(NOT found STREQUAL EXPECTED)
  message(FATAL_ERROR "${LIBRARY} exports [${found}], expected [${EXPECTED}]")
endif()
