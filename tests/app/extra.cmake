# The executable starts, runs frames headless against a store of its own and exits cleanly.
if(TARGET tweeko)
  add_test(NAME app.headless_smoke
           COMMAND tweeko --frames 120 --store ${CMAKE_CURRENT_BINARY_DIR}/app-smoke/progress.sqlite3)
  set_tests_properties(app.headless_smoke PROPERTIES PASS_REGULAR_EXPRESSION "ran 120 frames headless")
endif()
