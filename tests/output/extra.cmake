# Print a File in a real window under Xvfb, to a printer that never reads: the progress
# window is shown, and while the program waits for the printer it leaves the processor
# nearly idle; Esc gives up.
add_executable(find_text_tool ${CMAKE_CURRENT_SOURCE_DIR}/output/find_text_tool.cpp)
target_link_libraries(find_text_tool PRIVATE qmx_test_support)
qmx_warnings(find_text_tool)
add_dependencies(find_text_tool qmx_bitmap_fonts)  # the dialog font it looks for
add_test(NAME output.live_window_printer_wait
  COMMAND xvfb-run -a -s "-screen 0 1024x768x24" ${CMAKE_CURRENT_SOURCE_DIR}/output/live_printer_wait.sh
          ${CMAKE_BINARY_DIR}/QMX_DEMO.EXE $<TARGET_FILE:find_text_tool>)
set_tests_properties(output.live_window_printer_wait PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
