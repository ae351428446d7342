# Runs PROGRAM, which leaks on purpose, and passes only when it fails with a
# leak report that names the function FUNCTION.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited normally: its leak was not reported\n${output}")
endif()
if(NOT output MATCHES "LeakSanitizer: detected memory leaks" OR NOT output MATCHES "${FUNCTION}")
  message(FATAL_ERROR "${PROGRAM} failed (${status}) without a leak report naming ${FUNCTION}\n${output}")
endif()
message(STATUS "leak reported as expected:\n${output}")
