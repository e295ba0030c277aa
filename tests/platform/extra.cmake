# The host probe: a small program on the virtual PC alone, started by the host tests.
add_executable(host_probe ${CMAKE_CURRENT_SOURCE_DIR}/platform/host_probe.cpp)
target_link_libraries(host_probe PRIVATE qmx_platform)
set_target_properties(host_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
qmx_warnings(host_probe)
add_dependencies(qmx_tests_platform host_probe)
target_compile_definitions(qmx_tests_platform PRIVATE QMX_HOST_PROBE="$<TARGET_FILE:host_probe>")

# The same script gives the same pictures in a window (under Xvfb) and headless.
add_executable(snap_compare ${CMAKE_CURRENT_SOURCE_DIR}/platform/snap_compare.cpp)
target_link_libraries(snap_compare PRIVATE qmx_test_support)
qmx_warnings(snap_compare)
add_dependencies(snap_compare host_probe)
add_test(NAME platform.window_and_headless_snapshots_agree COMMAND snap_compare $<TARGET_FILE:host_probe>)
set_tests_properties(platform.window_and_headless_snapshots_agree PROPERTIES TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")

# The key table's test names the keys it checks with SDL's own names.
target_link_libraries(qmx_tests_platform PRIVATE PkgConfig::SDL2)
