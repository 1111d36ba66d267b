# End-to-end runs of the game: each script of tests/e2e drives the real tweeko executable headless
# through the game's own scenes. cubby_outfit leaves its store file for restart_keeps_progress,
# which plays a second run on it.
#
# The scripts play the game's scenes, so they are registered once the executable starts them (the
# frontend hands scenes::gameBuildList() to its session); until then tweeko runs its demo scene.
file(GLOB e2e_frontend_sources ${PROJECT_SOURCE_DIR}/app/*.cpp)
set(e2e_game_wired FALSE)
foreach(source ${e2e_frontend_sources})
  file(READ ${source} source_text)
  string(FIND "${source_text}" "gameBuildList" found)
  if(NOT found EQUAL -1)
    set(e2e_game_wired TRUE)
  endif()
endforeach()

if(TARGET tweeko AND e2e_game_wired)
  set(e2e_dir ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
  set(e2e_store ${CMAKE_CURRENT_BINARY_DIR}/e2e/cubby.sqlite3)
  # The scripts know where the seeded sums put their answers and which gifts the boxes offer.
  set(e2e_seed --seed 519872)
  foreach(script first_launch each_character back_key)
    add_test(NAME e2e.${script} COMMAND tweeko --headless ${e2e_seed} --script ${e2e_dir}/${script}.tweeko)
    set_tests_properties(e2e.${script} PROPERTIES TIMEOUT 120)
  endforeach()

  add_test(NAME e2e.fresh_store COMMAND ${CMAKE_COMMAND} -E rm -f ${e2e_store} ${e2e_store}-wal ${e2e_store}-shm)
  set_tests_properties(e2e.fresh_store PROPERTIES FIXTURES_SETUP e2e_fresh_store)
  add_test(NAME e2e.cubby_outfit COMMAND tweeko --headless ${e2e_seed} --script ${e2e_dir}/cubby_outfit.tweeko --store ${e2e_store})
  set_tests_properties(e2e.cubby_outfit PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED e2e_fresh_store
                                                   FIXTURES_SETUP e2e_worn_outfit)
  add_test(NAME e2e.restart_keeps_progress
           COMMAND tweeko --headless ${e2e_seed} --script ${e2e_dir}/restart_keeps_progress.tweeko --store ${e2e_store})
  set_tests_properties(e2e.restart_keeps_progress PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED e2e_worn_outfit)
endif()
