# The page's program (Emscripten): tessellon.js, tessellon.wasm and tessellon.worker.js, which
# scripts/web puts beside the page, web_index.html.
# The desktop's command line, script and window files have no place in a page.
add_executable(tessellon_web web_main.cpp game_assets.cpp page_server.cpp scene_registration.cpp)
target_include_directories(tessellon_web PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessellon_web PRIVATE ts_platform_web ts_scenes ts_main_menu ts_online_scenes
  ts_ads ts_audio ts_i18n ts_settings ts_assets ts_version)
set_target_properties(tessellon_web PROPERTIES OUTPUT_NAME tessellon SUFFIX .js)
tessellon_warnings(tessellon_web)
# Memory grows as the engine's table fills (up to 256 MiB on the largest board). Threads: the
# computer's search thread, the engine's own search threads (up to 4), the coach's and the
# stop's helpers start at once from a pool of workers made with the page; more are added when
# needed. Each thread gets 8 MiB of stack, what a desktop thread gets on Linux: the engine's
# search recurses once a line.
set(TESSELLON_WEB_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMAXIMUM_MEMORY=2GB
  -sTOTAL_STACK=8MB
  -sDEFAULT_PTHREAD_STACK_SIZE=8MB
  -sPTHREAD_POOL_SIZE=8
  -sPTHREAD_POOL_SIZE_STRICT=0
  -sENVIRONMENT=web,worker
  -sEXIT_RUNTIME=0
)
target_link_options(tessellon_web PRIVATE ${TESSELLON_WEB_LINK_OPTIONS})

# The engine's own tool, for measuring its speed in the browser against the native build
# (bench/web): its main runs on a worker thread, so the page stays free while it searches.
file(GLOB tsgame_web_cli_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tsgame/cli/*.cpp)
add_executable(tsgame_web_cli ${tsgame_web_cli_sources})
target_link_libraries(tsgame_web_cli PRIVATE tsgame_web ts_version)
set_target_properties(tsgame_web_cli PROPERTIES OUTPUT_NAME tsgame SUFFIX .js)
target_link_options(tsgame_web_cli PRIVATE ${TESSELLON_WEB_LINK_OPTIONS} -sPROXY_TO_PTHREAD
                    -sEXIT_RUNTIME=1)
