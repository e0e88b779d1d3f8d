# Runs memory_sim as one would from the shell: a tiny config twice with the
# same seed (the same file both times), a replayed log, and wrong calls.
# Usage: cmake -DSIM=... -DWORK=... -P RunMemorySim.cmake
set(RUN_COMMAND ${SIM})
set(RUN_NAME memory_sim)
include(${CMAKE_CURRENT_LIST_DIR}/../../tests/support/ExpectRun.cmake)

file(WRITE ${WORK}/tiny.json [[{"students": 3, "lists": 2, "words_per_list": 10,
  "budgets_minutes": [2], "exam_days": [9, 15], "introduce_every_days": 4}]])
expect_run(0 --config tiny.json --seed 11 --out first.csv)
expect_run(0 --config tiny.json --seed 11 --out second.csv)
file(READ ${WORK}/first.csv first)
file(READ ${WORK}/second.csv second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "one seed gave two outputs:\n${first}\n${second}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${first}")
list(GET lines 0 header)
if(NOT header STREQUAL "truth,budget_minutes,policy,seed,exam_day,recalled,minutes,log_loss,avg_log_loss,rmse_bins,avg_rmse_bins,auc")
  message(FATAL_ERROR "the header reads: ${header}")
endif()
list(LENGTH lines count)
if(NOT count EQUAL 9) # a header and 4 policies x 2 exam days
  message(FATAL_ERROR "expected 9 lines:\n${first}")
endif()
list(GET lines 1 row)
if(NOT row MATCHES "^fsrs,2,scheduler,11,9,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+$")
  message(FATAL_ERROR "the first row reads: ${row}")
endif()

# Without --out the rows go to the standard output.
expect_run(0 --config tiny.json --seed 11)
if(NOT out STREQUAL first)
  message(FATAL_ERROR "the standard output differs from the file:\n${out}")
endif()

file(WRITE ${WORK}/log.csv "card_id,review_rating,review_time,review_duration
1,3,2024-01-01T10:00:00Z,4000
1,3,2024-01-03T10:00:00Z,4000
1,1,2024-01-20T10:00:00Z,4000
")
expect_run(0 --replay log.csv)
if(NOT out MATCHES "reviews scored: 2\nscheduler: +log loss [0-9.]+ +RMSE\\(bins\\) [0-9.]+ +AUC [0-9.]+\nconstant average: +log loss")
  message(FATAL_ERROR "--replay printed:\n${out}")
endif()

file(WRITE ${WORK}/bad.json [[{"truth": "linear"}]])
expect_run(1 --config bad.json)
if(NOT err MATCHES "bad.json: \"truth\" must be \"fsrs\" or \"power\"")
  message(FATAL_ERROR "a bad config said: ${err}")
endif()
expect_run(1 --config missing.json)
expect_run(2 --config tiny.json --seed many)
expect_run(2 --replay log.csv --seed 3)
expect_run(2)
