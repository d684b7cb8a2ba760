# Runs the built driver: the example session through --script and through standard input (the same
# output both ways, exit status 2 for its one rejected line), a save file kept between two runs, the
# exit status of --help and of bad arguments, and the statuses that say the run did not keep what
# it did: a file that is no save, replies that cannot be written, progress kept in memory only.
# cmake -DRANCHSIM=<ranchsim> -DSESSION_DIR=<this folder> -DWORK_DIR=<scratch folder> -P RanchsimSession.cmake

foreach(var RANCHSIM SESSION_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n--- got ---\n${actual}\n--- expected ---\n${expected}")
  endif()
endfunction()

file(READ "${SESSION_DIR}/session.out" expected_out)
file(READ "${SESSION_DIR}/session.err" expected_err)

execute_process(COMMAND "${RANCHSIM}" --memory --seed 7 --script "${SESSION_DIR}/session.jsonl"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_equal("--script stdout" "${out}" "${expected_out}")
expect_equal("--script stderr" "${err}" "${expected_err}")
expect_equal("--script exit status" "${rc}" "2")

execute_process(COMMAND "${RANCHSIM}" --memory --seed 7 INPUT_FILE "${SESSION_DIR}/session.jsonl"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_equal("stdin stdout" "${out}" "${expected_out}")
expect_equal("stdin stderr" "${err}" "${expected_err}")
expect_equal("stdin exit status" "${rc}" "2")

# A save file: what one run writes, the next one reads.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/first.jsonl" "{\"do\":\"set\",\"key\":\"#SAVE_KEY#_Level\",\"int\":4}\n{\"do\":\"run\",\"seconds\":0.5}\n")
file(WRITE "${WORK_DIR}/second.jsonl" "{\"do\":\"state\"}\n")
execute_process(COMMAND "${RANCHSIM}" --save "${WORK_DIR}/save.db" --script "${WORK_DIR}/first.jsonl"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_equal("first run with a save file" "${rc}|${out}|${err}" "0||")
execute_process(COMMAND "${RANCHSIM}" --save "${WORK_DIR}/save.db" --script "${WORK_DIR}/second.jsonl"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
# the level the first run saved comes back (later fields of the state line do not matter here)
string(FIND "${out}" "{\"time\":0.0,\"frame\":0,\"level\":4," at)
expect_equal("second run with a save file" "${rc}|${at}|${err}" "0|0|")

execute_process(COMMAND "${RANCHSIM}" --help OUTPUT_VARIABLE out RESULT_VARIABLE rc)
expect_equal("--help exit status" "${rc}" "0")
if(NOT out MATCHES "^usage: ranchsim")
  message(FATAL_ERROR "--help does not start with the usage line:\n${out}")
endif()

foreach(args "--bogus" "--seed;x" "--seed" "--screen;640" "--screen;0x480" "--memory;--save;${WORK_DIR}/s.db"
             "--script;${WORK_DIR}/missing.jsonl" "--script;${WORK_DIR}" "--memory;--copy-if-in-use")
  execute_process(COMMAND "${RANCHSIM}" ${args} INPUT_FILE "${SESSION_DIR}/session.jsonl"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  expect_equal("exit status for '${args}'" "${rc}" "2")
  expect_equal("stdout for '${args}'" "${out}" "")
  if(NOT err MATCHES "^ranchsim: [^\n]+\nusage: ranchsim ")
    message(FATAL_ERROR "arguments '${args}' should give one line and the usage, gave:\n${err}")
  endif()
endforeach()

# A file that is not a save, or an empty one: refused with one line, left as it was, nothing run.
file(WRITE "${WORK_DIR}/empty.db" "")
foreach(target "${WORK_DIR}/second.jsonl" "${WORK_DIR}/empty.db")
  file(READ "${target}" before HEX)
  execute_process(COMMAND "${RANCHSIM}" --save "${target}" --script "${WORK_DIR}/first.jsonl"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(READ "${target}" after HEX)
  expect_equal("--save on ${target}" "${rc}|${out}" "3|")
  expect_equal("${target} after --save" "${after}" "${before}")
  if(NOT err MATCHES "^lasso: [^\n]+\n$")
    message(FATAL_ERROR "--save on ${target} should say why in one line, said:\n${err}")
  endif()
endforeach()

# Standard input that cannot be read (a folder) is not an empty script.
execute_process(COMMAND "${RANCHSIM}" --memory INPUT_FILE "${WORK_DIR}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_equal("standard input a folder" "${rc}|${out}|${err}" "2||ranchsim: cannot read standard input to its end\n")

# Replies into a full disk: the script runs, the status says they were lost.
execute_process(COMMAND "${RANCHSIM}" --memory --script "${WORK_DIR}/second.jsonl" OUTPUT_FILE /dev/full
                ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_equal("replies into /dev/full" "${rc}" "4")

# A save that cannot be made (its folder is a file): the game plays in memory and the status says so.
execute_process(COMMAND "${RANCHSIM}" --save "${WORK_DIR}/first.jsonl/save.db" --script "${WORK_DIR}/first.jsonl"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_equal("a save in a file's place" "${rc}|${out}" "5|")
if(NOT err MATCHES "\nranchsim: progress is in memory only; [^\n]+\n$")
  message(FATAL_ERROR "a save that cannot be written should end with a ranchsim line, said:\n${err}")
endif()
