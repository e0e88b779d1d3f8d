# What the scripts share that run a program as one would from the shell
# (tests/library/RunTool.cmake, tests/students/RunScoresTool.cmake,
# bench/memory/RunMemorySim.cmake): an empty folder WORK to run it in, and
# expect_run. Before including this, set RUN_COMMAND to the command that
# starts the program (the program, or what runs it) and RUN_NAME to the name a
# failure gives it.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the program in WORK with the arguments given; fails unless it exits
# with `status`. Its standard output and error are left in `out` and `err`.
function(expect_run status)
  execute_process(COMMAND ${RUN_COMMAND} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL status)
    message(FATAL_ERROR "${RUN_NAME} ${ARGN}: exit ${rc}, expected ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
