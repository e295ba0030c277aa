# The folders form layers: no circle between them, nothing of the program in platform/.
add_test(NAME tools.layers_hold COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_SOURCE_DIR})
# A small tree with a circle through three folders and an include out of platform/: the
# check fails and names every include that closes the circle, and the platform one, but
# not the include that points down.
add_test(NAME tools.layers_check_names_a_circle
  COMMAND sh -c "python3 ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/layer_circle; echo exit=$?")
set_tests_properties(tools.layers_check_names_a_circle PROPERTIES
  PASS_REGULAR_EXPRESSION "engine/pass.h includes video/modes.h.*platform/host.cpp includes core/config.h.*ui/window.h includes engine/pass.h.*video/modes.cpp includes ui/window.h.*exit=1"
  FAIL_REGULAR_EXPRESSION "engine/pass.h includes core/config.h")
# The command-line program sits on top: a layer that includes it is named.
add_test(NAME tools.layers_check_names_an_include_of_the_top
  COMMAND sh -c "python3 ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/layer_top; echo exit=$?")
set_tests_properties(tools.layers_check_names_an_include_of_the_top PROPERTIES
  PASS_REGULAR_EXPRESSION "shell/ includes cli/, which nothing may include:.*shell/main.cpp includes cli/batch.h.*exit=1")
