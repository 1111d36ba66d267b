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
# The package as a player's machine meets it, and the window closed every way a desktop closes it
# (on a virtual display of the test's own; skipped without Xvfb).
if(TARGET tweeko)
  pkg_check_modules(X11 IMPORTED_TARGET x11)
  add_test(NAME app.package COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/package_test.sh ${CMAKE_BINARY_DIR}
                                    ${PROJECT_SOURCE_DIR})
  set_tests_properties(app.package PROPERTIES TIMEOUT 300)
  if(X11_FOUND)
    add_executable(x11_window ${CMAKE_CURRENT_SOURCE_DIR}/app/x11_window.cpp)
    target_link_libraries(x11_window PRIVATE PkgConfig::X11 tweeko_warnings)
    add_test(NAME app.closing COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/closing_test.sh $<TARGET_FILE:tweeko>
                                      $<TARGET_FILE:x11_window> ${PROJECT_SOURCE_DIR})
    set_tests_properties(app.closing PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
  endif()
endif()
