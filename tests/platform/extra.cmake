# The child program the store's crash and disk-full tests start, and where they find it.
add_executable(store_crash_child ${CMAKE_CURRENT_SOURCE_DIR}/platform/store/store_crash_child.cpp)
target_link_libraries(store_crash_child PRIVATE tweeko_platform tweeko_engine fmt::fmt tweeko_warnings)
if(TARGET tests_platform)
  add_dependencies(tests_platform store_crash_child)
  target_compile_definitions(tests_platform PRIVATE "TWEEKO_STORE_CRASH_CHILD=\"$<TARGET_FILE:store_crash_child>\"")
endif()
