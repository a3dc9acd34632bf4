# Prints the level templates of the configuration's LevelPrefabs, one a line: cmake -DCONFIG=FILE -P this.
# CMake reads JSON, and the build needs it anyway, so the scripts need no other JSON tool.
file(READ "${CONFIG}" text)
string(JSON count ERROR_VARIABLE error LENGTH "${text}" LevelPrefabs)
if(error)
  message(FATAL_ERROR "${CONFIG}: LevelPrefabs: ${error}")
endif()
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON level GET "${text}" LevelPrefabs ${i})
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${level}")
  endforeach()
endif()
