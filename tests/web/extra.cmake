# The page in Debian's Chromium (playwright-core from npm), against the native program
# and tessarix: make web builds the page into build-web/site first (make test does).
add_executable(web_fixture ${CMAKE_CURRENT_SOURCE_DIR}/web/web_fixture.cpp)
target_link_libraries(web_fixture PRIVATE qmx_setup)
qmx_warnings(web_fixture)
set(QMX_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "The page as make web builds it")
find_program(QMX_CHROMIUM NAMES chromium chromium-browser)
add_test(NAME web.page
  COMMAND node --test --test-concurrency=1 ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.mjs)
set_tests_properties(web.page PROPERTIES TIMEOUT 300 ENVIRONMENT
  "QMX_WEB_SITE=${QMX_WEB_SITE};QMX_CHROMIUM=${QMX_CHROMIUM};QMX_PROGRAM=${CMAKE_BINARY_DIR}/QMX_DEMO.EXE;QMX_TESSARIX=${CMAKE_BINARY_DIR}/tessarix;QMX_WEB_FIXTURE=$<TARGET_FILE:web_fixture>;QMX_RESOURCES=${CMAKE_BINARY_DIR}/res")
add_test(NAME web.animation
  COMMAND node --test --test-concurrency=1 ${CMAKE_CURRENT_SOURCE_DIR}/web/animation_test.mjs)
set_tests_properties(web.animation PROPERTIES TIMEOUT 120 ENVIRONMENT
  "QMX_CHROMIUM=${QMX_CHROMIUM};QMX_TESSARIX=${CMAKE_BINARY_DIR}/tessarix")
