# The program in a real window under Xvfb, driven by real key presses.
add_test(NAME shell.live_window_keys
  COMMAND xvfb-run -a -s "-screen 0 1024x768x24" ${CMAKE_CURRENT_SOURCE_DIR}/shell/live_window.sh ${CMAKE_BINARY_DIR}/QMX_DEMO.EXE)
# Leaks of system libraries behind the window are suppressed by name; ours still count.
set_tests_properties(shell.live_window_keys PROPERTIES TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
