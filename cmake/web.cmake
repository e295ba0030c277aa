# The browser build: the workshop and tessarix compiled by Emscripten into build-web/
# (make web). The build-time tools and the data they make (fonts, drivers, the
# resource block) come from the native build named by QMX_NATIVE_BUILD.
if(NOT QMX_NATIVE_BUILD OR NOT EXISTS ${QMX_NATIVE_BUILD}/res/resource_block.bin)
  message(FATAL_ERROR "QMX_NATIVE_BUILD must name a built native build folder (make web does both)")
endif()
# Clang's warnings (qmx_warnings holds a GCC one clang does not know).
function(qmx_web_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endfunction()
set(QMX_WEB_SOURCE ${CMAKE_SOURCE_DIR}/platform/host/web)
include_directories(${CMAKE_SOURCE_DIR} ${QMX_NATIVE_BUILD}/generated)
set(QMX_RESOURCE_BLOCK ${QMX_NATIVE_BUILD}/res/resource_block.bin)
set(QMX_MKRES ${QMX_NATIVE_BUILD}/tools/mkres)

# The virtual PC twice: with the page for its screen (the workshop), and with none
# (tessarix). Neither has libpng: snapshots and PNG files are stored uncompressed.
file(GLOB_RECURSE QMX_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
list(FILTER QMX_WEB_PLATFORM_SOURCES EXCLUDE REGEX "/platform/host/(sdl/.*|png_writer\\.cpp)$")
set(QMX_WEB_HEADLESS_SOURCES ${QMX_WEB_PLATFORM_SOURCES})
list(FILTER QMX_WEB_PLATFORM_SOURCES EXCLUDE REGEX "/platform/host/no_window\\.cpp$")
list(FILTER QMX_WEB_HEADLESS_SOURCES EXCLUDE REGEX "/platform/host/web_host\\.cpp$")
add_library(qmx_web_platform STATIC ${QMX_WEB_PLATFORM_SOURCES})
add_library(qmx_web_platform_headless STATIC ${QMX_WEB_HEADLESS_SOURCES})

file(GLOB_RECURSE QMX_WEB_APP_SOURCES CONFIGURE_DEPENDS
  core/*.cpp video/*.cpp ui/*.cpp shell/*.cpp engine/*.cpp output/*.cpp import/*.cpp
  draw/*.cpp setup/*.cpp demo/*.cpp)
list(FILTER QMX_WEB_APP_SOURCES EXCLUDE REGEX "/shell/entry\\.cpp$")
add_library(qmx_web_app STATIC ${QMX_WEB_APP_SOURCES})
foreach(target qmx_web_platform qmx_web_platform_headless qmx_web_app)
  qmx_web_warnings(${target})
endforeach()

# The program file as the page's virtual PC finds it (Z:\QMX_DEMO.EXE): the resource
# block behind a placeholder for the code, which here is the WebAssembly module.
set(QMX_WEB_OUT ${CMAKE_BINARY_DIR}/site)
file(WRITE ${CMAKE_BINARY_DIR}/code_placeholder.bin "WebAssembly")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/app/QMX_DEMO.EXE ${CMAKE_BINARY_DIR}/app/tessarix
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app
  COMMAND ${QMX_MKRES} append ${CMAKE_BINARY_DIR}/code_placeholder.bin ${QMX_RESOURCE_BLOCK} ${CMAKE_BINARY_DIR}/app/QMX_DEMO.EXE
  COMMAND ${QMX_MKRES} append ${CMAKE_BINARY_DIR}/code_placeholder.bin ${QMX_RESOURCE_BLOCK} ${CMAKE_BINARY_DIR}/app/tessarix
  DEPENDS ${QMX_RESOURCE_BLOCK})
add_custom_target(qmx_web_program_files DEPENDS ${CMAKE_BINARY_DIR}/app/QMX_DEMO.EXE)

set(QMX_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sMODULARIZE=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain','addRunDependency','removeRunDependency']")

# The workshop: its waits give the browser its turn (Asyncify); drive C: in IndexedDB.
add_executable(workshop shell/entry.cpp)
qmx_web_warnings(workshop)
add_dependencies(workshop qmx_web_program_files)
target_link_libraries(workshop PRIVATE qmx_web_app qmx_web_platform)
set_target_properties(workshop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QMX_WEB_OUT} SUFFIX .js
  LINK_DEPENDS ${QMX_WEB_SOURCE}/web_host.js)
target_link_options(workshop PRIVATE ${QMX_WEB_LINK} -sEXPORT_NAME=createWorkshop -sEXIT_RUNTIME=1 -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=262144 -sTOTAL_STACK=1048576 -lidbfs.js --js-library=${QMX_WEB_SOURCE}/web_host.js
  --embed-file=${CMAKE_BINARY_DIR}/app/QMX_DEMO.EXE@/app/QMX_DEMO.EXE)

# tessarix: its own main, called by the page once per conversion.
file(GLOB QMX_WEB_CLI_SOURCES CONFIGURE_DEPENDS cli/*.cpp)
list(FILTER QMX_WEB_CLI_SOURCES EXCLUDE REGEX "/cli/(main|png_write|read_png|read_jpeg|read_tiff|read_frames|gif_write|band_deflate)\\.cpp$")
add_executable(tessarix cli/main.cpp ${QMX_WEB_CLI_SOURCES})
qmx_web_warnings(tessarix)
add_dependencies(tessarix qmx_web_program_files)
target_link_libraries(tessarix PRIVATE qmx_web_app qmx_web_platform_headless)
set_target_properties(tessarix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QMX_WEB_OUT} SUFFIX .js)
target_link_options(tessarix PRIVATE ${QMX_WEB_LINK} -sEXPORT_NAME=createTessarix -sINVOKE_RUN=0
  --embed-file=${CMAKE_BINARY_DIR}/app/tessarix@/app/tessarix)

# The page beside them.
foreach(file index.html page.js page.css)
  configure_file(${QMX_WEB_SOURCE}/${file} ${QMX_WEB_OUT}/${file} COPYONLY)
endforeach()
