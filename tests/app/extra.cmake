# The executable starts, runs frames headless against a store of its own and exits cleanly.
if(TARGET tweeko)
  add_test(NAME app.headless_smoke
           COMMAND tweeko --headless --frames 120 --store ${CMAKE_CURRENT_BINARY_DIR}/app-smoke/progress.sqlite3)
  set_tests_properties(app.headless_smoke PROPERTIES PASS_REGULAR_EXPRESSION "ran 120 frames headless")
endif()
# The frontend's tests find the test assets in the source tree, and the executable they start.
if(TARGET tests_app)
  add_dependencies(tests_app tweeko)
  target_compile_definitions(tests_app PRIVATE "TWEEKO_ASSETS_DIR=\"${PROJECT_SOURCE_DIR}/assets\""
                                               "TWEEKO_EXECUTABLE=\"$<TARGET_FILE:tweeko>\"")
endif()
# A measurement of the frame time of the demo scene, not a test: tweeko_frame_time [--window].
if(TARGET tweeko_app)
  add_executable(tweeko_frame_time ${CMAKE_CURRENT_SOURCE_DIR}/app/frame_time.cpp)
  target_link_libraries(tweeko_frame_time PRIVATE tweeko_app tweeko_warnings)
  target_compile_definitions(tweeko_frame_time PRIVATE "TWEEKO_ASSETS_DIR=\"${PROJECT_SOURCE_DIR}/assets\"")
endif()
