# End-to-end runs of the game: each script of tests/e2e drives the real tweeko executable headless
# through the game's own scenes. cubby_outfit leaves its store file for restart_keeps_progress,
# which plays a second run on it; the six episode scripts are one playthrough in six runs on one
# store, each run starting the game again on it.
if(TARGET tweeko)
  set(e2e_dir ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
  set(e2e_out ${CMAKE_CURRENT_BINARY_DIR}/e2e)
  set(e2e_store ${e2e_out}/cubby.sqlite3)
  # The scripts know where the seeded sums put their answers and which gifts the boxes offer.
  set(e2e_seed --seed 519872)
  set(e2e_run tweeko --headless --shots ${e2e_out}/shots)
  foreach(script first_launch each_character back_key)
    add_test(NAME e2e.${script} COMMAND ${e2e_run} ${e2e_seed} --script ${e2e_dir}/${script}.tweeko)
    set_tests_properties(e2e.${script} PROPERTIES TIMEOUT 120)
  endforeach()

  add_test(NAME e2e.fresh_store COMMAND ${CMAKE_COMMAND} -E rm -f ${e2e_store} ${e2e_store}-wal ${e2e_store}-shm)
  set_tests_properties(e2e.fresh_store PROPERTIES FIXTURES_SETUP e2e_fresh_store)
  add_test(NAME e2e.cubby_outfit COMMAND ${e2e_run} ${e2e_seed} --script ${e2e_dir}/cubby_outfit.tweeko --store ${e2e_store})
  set_tests_properties(e2e.cubby_outfit PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED e2e_fresh_store
                                                   FIXTURES_SETUP e2e_worn_outfit)
  add_test(NAME e2e.restart_keeps_progress
           COMMAND ${e2e_run} ${e2e_seed} --script ${e2e_dir}/restart_keeps_progress.tweeko --store ${e2e_store})
  set_tests_properties(e2e.restart_keeps_progress PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED e2e_worn_outfit)

  # The episode scripts' gift numbers follow from their own seed.
  set(episode_store ${e2e_out}/episodes.sqlite3)
  add_test(NAME e2e.episodes_fresh_store
           COMMAND ${CMAKE_COMMAND} -E rm -f ${episode_store} ${episode_store}-wal ${episode_store}-shm)
  set_tests_properties(e2e.episodes_fresh_store PROPERTIES FIXTURES_SETUP e2e_episodes_start)
  set(previous start)
  foreach(code ba bb ww ss jp wf)
    add_test(NAME e2e.episode_${code}
             COMMAND ${e2e_run} --seed 7 --store ${episode_store} --script ${e2e_dir}/episode_${code}.tweeko)
    set_tests_properties(e2e.episode_${code} PROPERTIES TIMEOUT 180 FIXTURES_REQUIRED e2e_episodes_${previous}
                                                        FIXTURES_SETUP e2e_episodes_${code})
    set(previous ${code})
  endforeach()
endif()
