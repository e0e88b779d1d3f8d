# For every category of every sample library: export, import that CSV into a
# copy, export again; both exports must be identical.
# Usage: cmake -DTOOL=... -DPROGRAM_DIR=... -DWORK=... -P SampleRoundTrip.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_tool out_var)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "verbanto-lib ${ARGN}: exit ${rc}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

set(checked 0)
foreach(name SPANISH FRENCH GERMAN ITALIAN)
  set(library ${PROGRAM_DIR}/${name}.DAT)
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "The sample library ${library} was not built")
  endif()
  foreach(category Nouns Verbs Misc. "Verb Conj." Phrases)
    string(MAKE_C_IDENTIFIER "${name}_${category}" stem)
    run_tool(first export ${library} "${category}")
    file(WRITE ${WORK}/${stem}.csv "${first}")
    file(COPY_FILE ${library} ${WORK}/${stem}.DAT)
    run_tool(ignored import ${WORK}/${stem}.DAT "${category}" ${WORK}/${stem}.csv)
    run_tool(second export ${WORK}/${stem}.DAT "${category}")
    if(NOT first STREQUAL second)
      message(FATAL_ERROR "${name}.DAT ${category}: the export changed after import:\n"
                          "${first}\n---\n${second}")
    endif()
    math(EXPR checked "${checked} + 1")
  endforeach()
endforeach()
message(STATUS "${checked} categories round-trip")
