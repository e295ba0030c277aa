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
# The linker holds the layers: an object of core/ that calls the toolkit (ui/) makes a
# layer check that does not link, and the same object links once ui/ is below it.
add_library(qmx_upward_call_core STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/tools/upward_call/core_calls_ui.cpp)
target_link_libraries(qmx_upward_call_core PUBLIC qmx_core)
add_executable(qmx_upward_call_check EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/layer_check_main.cpp)
target_link_libraries(qmx_upward_call_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qmx_upward_call_core>")
add_library(qmx_upward_call_allowed STATIC ${CMAKE_CURRENT_SOURCE_DIR}/tools/upward_call/core_calls_ui.cpp)
target_link_libraries(qmx_upward_call_allowed PUBLIC qmx_ui)
add_executable(qmx_upward_call_allowed_check ${CMAKE_SOURCE_DIR}/tools/layer_check_main.cpp)
target_link_libraries(qmx_upward_call_allowed_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qmx_upward_call_allowed>")
set_target_properties(qmx_upward_call_check qmx_upward_call_allowed_check PROPERTIES QMX_NO_WINDOW ON
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_checks)
add_test(NAME tools.layers_linker_refuses_an_upward_call
  COMMAND sh -c "test -x '${CMAKE_BINARY_DIR}/layer_checks/qmx_upward_call_allowed_check' && echo allowed-links; ${CMAKE_COMMAND} --build '${CMAKE_BINARY_DIR}' --target qmx_upward_call_check 2>&1; echo exit=$?")
set_tests_properties(tools.layers_linker_refuses_an_upward_call PROPERTIES
  PASS_REGULAR_EXPRESSION "allowed-links.*undefined reference to `show_message_with_pointer.*exit=[1-9]")
# Inside draw/ the rooms hold too: the model includes neither the screen nor the editor's
# commands, the screen not the commands; every include that reaches up is named, none
# that points down.
add_test(NAME tools.layers_check_names_an_include_up_the_rooms
  COMMAND sh -c "python3 ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/draw_rooms; echo exit=$?")
set_tests_properties(tools.layers_check_names_an_include_up_the_rooms PROPERTIES
  PASS_REGULAR_EXPRESSION "draw/model/pool.h includes draw/screen/box.h.*draw/screen/box.h includes draw/menu.h.*exit=1"
  FAIL_REGULAR_EXPRESSION "box.cpp includes|menu.h includes")
