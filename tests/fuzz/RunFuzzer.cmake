# Runs one fuzzer for a bounded time on a fresh copy of its seed corpus.
# Arguments: BINARY, WORK (a scratch folder), SEEDS (may be empty), SECONDS, MAX_LEN.
# KORVI_FUZZ_SECONDS in the environment, when set, replaces SECONDS (a longer run by hand).
if(DEFINED ENV{KORVI_FUZZ_SECONDS})
  set(SECONDS $ENV{KORVI_FUZZ_SECONDS})
endif()
if(NOT EXISTS ${BINARY})
  message(FATAL_ERROR "${BINARY} is not built (build the target of the same name)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
if(SEEDS)
  file(GLOB seed_files ${SEEDS}/*)
  if(seed_files)
    file(COPY ${seed_files} DESTINATION ${WORK}/corpus)
  endif()
endif()
execute_process(
  COMMAND ${BINARY} -max_total_time=${SECONDS} -rss_limit_mb=1024 -timeout=10 -max_len=${MAX_LEN}
    -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message("${output}")
  message(FATAL_ERROR "${BINARY} found a failure (exit ${result}); the input is in ${WORK}/artifacts/")
endif()
# A run that executed nothing tested nothing.
if(NOT output MATCHES "stat::number_of_executed_units: ([0-9]+)" OR CMAKE_MATCH_1 EQUAL 0)
  message("${output}")
  message(FATAL_ERROR "${BINARY} executed no inputs")
endif()
message("${BINARY}: ${CMAKE_MATCH_1} inputs executed")
