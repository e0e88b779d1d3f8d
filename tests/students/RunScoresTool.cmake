# Runs verbanto-scores as a script of a school would: the scores of a working
# folder listed and exported, the folder found through VERBANTO_FOLDER, a
# wrong call, a missing folder and the version.
# Usage: cmake -DTOOL=... -DWORK=... -P RunScoresTool.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder)

function(expect_run status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME
                          VERBANTO_FOLDER=${WORK}/folder ${TOOL} ${ARGN}
                  WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL status)
    message(FATAL_ERROR "verbanto-scores ${ARGN}: exit ${rc}, expected ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

string(ASCII 2 end)
file(WRITE ${WORK}/folder/NAMES.VBT "NAMES.VBTAnn${end}Bob${end}")
set(ann "Ann                           03/15/96SPANISH NMSE7  3  ${end}")
set(bob "Bob                           01/02/03FRENCH  VFEF12 0  ${end}")
file(WRITE ${WORK}/folder/SCORES.VBT "SCORES.VBT${ann}${bob}")

expect_run(0 list Ann)
set(lines " 03/15/96  SPANISH   Nouns         7       3       70%\nTotals:   7  of   10  or  70%.   Rating:   1\n")
if(NOT out STREQUAL lines)
  message(FATAL_ERROR "list printed:\n${out}")
endif()
expect_run(0 top-ten --folder ${WORK}/folder)
if(NOT out STREQUAL "   \n  1. Bob                12\n  2. Ann                 1\n")
  message(FATAL_ERROR "top-ten printed:\n${out}")
endif()
set(rows "Student,Library,Category,Mode,Direction,Date,Right,Wrong,Percent,Rating\r\nAnn,SPANISH,Nouns,Multiple Choice,SE,1996-03-15,7,3,70,1\r\nBob,FRENCH,Verbs,Fill in the Blank,EF,2003-01-02,12,0,100,12\r\n")
expect_run(0 export scores.csv)
file(READ ${WORK}/scores.csv csv HEX)
string(HEX "${rows}" rows_hex)
if(NOT csv STREQUAL "efbbbf${rows_hex}")
  message(FATAL_ERROR "the exported file holds (hex):\n${csv}")
endif()
# execute_process gives line ends as LF.
expect_run(0 export)
string(REPLACE "\r\n" "\n" rows "${rows}")
if(NOT out STREQUAL rows)
  message(FATAL_ERROR "export printed:\n${out}")
endif()
expect_run(2 list)
if(NOT err MATCHES "Usage:")
  message(FATAL_ERROR "no usage for a wrong call:\n${err}")
endif()
expect_run(1 export --folder ${WORK}/none)
if(NOT err MATCHES "none: there is no such folder")
  message(FATAL_ERROR "unexpected error:\n${err}")
endif()
expect_run(0 --version)
if(NOT out STREQUAL "verbanto-scores 4.3.0\n")
  message(FATAL_ERROR "--version printed:\n${out}")
endif()
