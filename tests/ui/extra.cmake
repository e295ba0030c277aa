# The dialog runner: opens the numbered dialogs, the file selector and the help window
# on the headless virtual PC for the scripted dialog tests.
add_executable(qmx_dialog_runner ${CMAKE_CURRENT_SOURCE_DIR}/ui/dialog_runner.cpp)
target_link_libraries(qmx_dialog_runner PRIVATE qmx_setup)
qmx_warnings(qmx_dialog_runner)
add_dependencies(qmx_tests_ui qmx_dialog_runner)
target_compile_definitions(qmx_tests_ui PRIVATE QMX_DIALOG_RUNNER="$<TARGET_FILE:qmx_dialog_runner>")
