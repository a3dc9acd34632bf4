# A harness removes the folder it made under the temporary directory when it ends, and the folders that ended
# harnesses left there (a finding ends libFuzzer without exit handlers); what their links point at stays.
#   cmake -DHARNESS=... -DINPUT=... -DWORK=... -DASSETS=... -P ScratchCleanupTest.cmake
file(REMOVE_RECURSE "${WORK}")
# No process has this number: Linux numbers them below 2^22.
set(abandoned "${WORK}/inkderby-fuzz-999999999")
file(MAKE_DIRECTORY "${abandoned}/assets" "${abandoned}/data")
file(CREATE_LINK "${ASSETS}/levels" "${abandoned}/assets/levels" SYMBOLIC)
file(WRITE "${abandoned}/data/progress.db" "")
file(MAKE_DIRECTORY "${WORK}/inkderby-fuzz-notapid")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${WORK}" "${HARNESS}" -runs=1 "${INPUT}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${HARNESS} exited ${rc}:\n${err}")
endif()
file(GLOB left RELATIVE "${WORK}" "${WORK}/inkderby-fuzz-*")
if(NOT left STREQUAL "inkderby-fuzz-notapid")
  message(FATAL_ERROR "left in the temporary directory: ${left}")
endif()
if(NOT EXISTS "${ASSETS}/levels/level1.json")
  message(FATAL_ERROR "the cleanup removed what a link pointed at")
endif()
file(REMOVE_RECURSE "${WORK}")
