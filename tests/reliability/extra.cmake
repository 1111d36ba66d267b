# Reliability runs: the source scan needs the project's folder; the store's fuzzer (clang and
# libFuzzer, built apart from the game) with the program that writes its first inputs; and the
# long runs, registered only when asked for (docs/testing.md).
if(TARGET tests_reliability)
  target_compile_definitions(tests_reliability PRIVATE "TWEEKO_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"")
endif()

set(store_fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/reliability/fuzz)
add_executable(store_fuzz_seeds ${store_fuzz_dir}/store_fuzz_seeds.cpp)
target_link_libraries(store_fuzz_seeds PRIVATE tweeko_platform tweeko_engine fmt::fmt tweeko_warnings)
target_include_directories(store_fuzz_seeds PRIVATE ${CMAKE_SOURCE_DIR})

# The fuzzer is built when clang can link a libFuzzer program here (Debian: clang, libclang-rt-14-dev).
find_program(TWEEKO_FUZZ_CXX NAMES clang++-14 clang++)
if(TWEEKO_FUZZ_CXX AND NOT DEFINED TWEEKO_FUZZER_WORKS)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/fuzzer-probe.cpp)
  file(WRITE ${probe} "#include <cstddef>\n#include <cstdint>\n"
                      "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(COMMAND ${TWEEKO_FUZZ_CXX} -fsanitize=fuzzer,address,undefined ${probe}
                          -o ${CMAKE_CURRENT_BINARY_DIR}/fuzzer-probe
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(TWEEKO_FUZZER_WORKS ON CACHE INTERNAL "clang links libFuzzer programs")
  else()
    set(TWEEKO_FUZZER_WORKS OFF CACHE INTERNAL "clang links libFuzzer programs")
  endif()
endif()

option(TWEEKO_LONG_TESTS "Register the long reliability runs with ctest (label long)" OFF)

if(TWEEKO_FUZZER_WORKS)
  include(ExternalProject)
  set(store_fuzzer_bin ${CMAKE_CURRENT_BINARY_DIR}/store-fuzzer)
  ExternalProject_Add(store_file_fuzzer
    SOURCE_DIR ${store_fuzz_dir}
    BINARY_DIR ${store_fuzzer_bin}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${TWEEKO_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWEEKO_ROOT=${CMAKE_SOURCE_DIR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  set(store_fuzzer ${store_fuzzer_bin}/store_file_fuzzer)
  set(store_corpus ${CMAKE_CURRENT_BINARY_DIR}/store-fuzz-corpus)
  add_test(NAME store.fuzz.seeds COMMAND store_fuzz_seeds ${store_corpus})
  set_tests_properties(store.fuzz.seeds PROPERTIES FIXTURES_SETUP store_fuzz_corpus)
  add_test(NAME store.fuzz.short COMMAND ${store_fuzzer} -runs=700 -seed=1 -max_len=65536 ${store_corpus})
  set_tests_properties(store.fuzz.short PROPERTIES FIXTURES_REQUIRED store_fuzz_corpus TIMEOUT 300)
  if(TWEEKO_LONG_TESTS)
    add_test(NAME store.fuzz.long COMMAND ${store_fuzzer} -max_total_time=1800 -max_len=262144 ${store_corpus})
    set_tests_properties(store.fuzz.long PROPERTIES FIXTURES_REQUIRED store_fuzz_corpus TIMEOUT 2400 LABELS long)
  endif()
else()
  message(STATUS "store fuzzer: no clang that links libFuzzer programs; the fuzz runs are left out")
endif()

if(TWEEKO_LONG_TESTS AND TARGET tests_platform)
  add_test(NAME store.kill.long COMMAND tests_platform --gtest_filter=SqliteProgressStoreKill.*)
  set_tests_properties(store.kill.long PROPERTIES ENVIRONMENT TWEEKO_KILL_RUNS=1000 TIMEOUT 3600 LABELS long)
  add_test(NAME store.power_cut.long COMMAND tests_platform --gtest_filter=SqliteProgressStorePowerCut.*)
  set_tests_properties(store.power_cut.long PROPERTIES ENVIRONMENT TWEEKO_POWER_CUTS=5000 TIMEOUT 3600 LABELS long)
  add_test(NAME store.flipped_bytes.long COMMAND tests_platform --gtest_filter=SqliteProgressStoreBadFiles.FlippedBytes)
  set_tests_properties(store.flipped_bytes.long PROPERTIES ENVIRONMENT TWEEKO_FLIPPED_BYTES=5000 TIMEOUT 3600
                                                           LABELS long)
endif()

# The random player: its helpers are not tests of their own, so they join the folder's program
# here. Its long run sends 1,000,000 events (docs/testing.md).
if(TARGET tests_reliability)
  target_sources(tests_reliability PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/reliability/monkey_player.cpp
                                           ${CMAKE_CURRENT_SOURCE_DIR}/reliability/hand_edited_store.cpp)
  if(TWEEKO_LONG_TESTS)
    add_test(NAME monkey.long COMMAND tests_reliability
             --gtest_filter=MonkeyPlayer.NoInputLosesProgressGrantsTwiceOrOpensALinkPastTheGate)
    set_tests_properties(monkey.long PROPERTIES ENVIRONMENT TWEEKO_MONKEY_EVENTS=1000000 TIMEOUT 14400 LABELS long)
  endif()
endif()
