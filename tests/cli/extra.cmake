# The command-line program's tests run it as a user would: the built program file.
add_dependencies(qmx_tests_cli tessarix_program)
target_compile_definitions(qmx_tests_cli PRIVATE QMX_TESSARIX="${CMAKE_BINARY_DIR}/tessarix")
