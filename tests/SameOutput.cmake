# Fails unless the native program NATIVE and the cross-built program TARGET,
# run through EMULATOR, print the same lines (line ends aside) and both succeed.
#   cmake -DNATIVE=... -DEMULATOR=wine -DTARGET=....exe -P SameOutput.cmake
function(run_program label out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${label} failed (${rc}): ${ARGN}")
  endif()
  string(REPLACE "\r" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_program(native native_text ${NATIVE})
run_program(target target_text ${EMULATOR} ${TARGET})
if(native_text STREQUAL "")
  message(FATAL_ERROR "${NATIVE} printed nothing")
endif()
if(NOT native_text STREQUAL target_text)
  message(FATAL_ERROR "outputs differ\n-- native:\n${native_text}-- ${TARGET}:\n${target_text}")
endif()
message(STATUS "same output:\n${native_text}")
