# Runs one fuzzer for a bounded time on a fresh copy of its seed corpus.
# Arguments: BINARY, WORK (a scratch folder), SEEDS (may be empty), SECONDS.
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
  COMMAND ${BINARY} -max_total_time=${SECONDS} -rss_limit_mb=1024 -timeout=10 -max_len=65536
    -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BINARY} found a failure (exit ${result}); the input is in ${WORK}/artifacts/")
endif()
