# Exports every drawing in DRAWINGS with GAME into a copy of ASSETS under SCRATCH, and fails unless each
# exported enemy equals the shipped one and every shipped enemy has a drawing.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/data)
file(COPY ${ASSETS}/ DESTINATION ${SCRATCH}/assets)
file(GLOB drawings ${DRAWINGS}/*.jsonl)
if(NOT drawings)
  message(FATAL_ERROR "no enemy drawing in ${DRAWINGS}")
endif()
foreach(drawing ${drawings})
  get_filename_component(name ${drawing} NAME_WE)
  file(REMOVE_RECURSE ${SCRATCH}/data)
  file(MAKE_DIRECTORY ${SCRATCH}/data)
  # The boot checks every configured level, so the shipped enemies stay in place and the export overwrites its own.
  execute_process(COMMAND ${GAME} --headless --create-enemy --level levels/workshop.json --assets ${SCRATCH}/assets
                          --data-dir ${SCRATCH}/data --script ${drawing} --frames 100000 --seed 1
                          --events ${SCRATCH}/events.jsonl
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${drawing}: the export failed (${rc})")
  endif()
  file(STRINGS ${SCRATCH}/events.jsonl exported REGEX "\"type\":\"export\".*enemies/${name}\\.json")
  if(NOT exported)
    message(FATAL_ERROR "${drawing}: exported no enemies/${name}.json (its ExportEnemy line names another?)")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/assets/enemies/${name}.json
                          ${ASSETS}/enemies/${name}.json RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "assets/enemies/${name}.json is not what ${drawing} exports: run scripts/author-enemies.sh ${name}")
  endif()
endforeach()
file(GLOB shipped RELATIVE ${ASSETS}/enemies ${ASSETS}/enemies/*.json)
foreach(file ${shipped})
  get_filename_component(name ${file} NAME_WE)
  if(NOT EXISTS ${DRAWINGS}/${name}.jsonl)
    message(FATAL_ERROR "assets/enemies/${file} has no drawing tools/enemies/${name}.jsonl")
  endif()
endforeach()
