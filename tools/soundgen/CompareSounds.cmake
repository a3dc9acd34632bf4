# Runs the generator into SCRATCH and fails unless every file matches the one in SHIPPED byte for byte.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GENERATOR} --out ${SCRATCH} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "inkderby-soundgen failed (${rc})")
endif()
foreach(name music.wav start_jingle.wav)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${SHIPPED}/${name}
    RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${SHIPPED}/${name} is not what the generator makes now: build the `sounds` target")
  endif()
endforeach()
