# The browser build (Emscripten): the game's libraries, the engine linked in, the web backend and
# the page's program. Configured by scripts/web; the desktop build never reads this file.
set(TESSELLON_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TESSELLON_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TESSELLON_SDL OFF CACHE BOOL "" FORCE)

# Threads are Emscripten's pthreads (Web Workers over shared memory), and exceptions are caught:
# the frame loop turns a component's exception into a log line, as on the desktop.
add_compile_options(-pthread -fexceptions)
# What Emscripten 3.1.6's C++ library lacks of C++20 and the code uses: <coroutine>.
# The compiler finds the experimental coroutine names through it and says so: not our warning.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web_compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

# nlohmann-json is header-only: Debian's headers, seen through a folder that holds nothing else
# (the host's /usr/include must not reach the browser's C library).
find_path(TESSELLON_NLOHMANN_ROOT nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
file(CREATE_LINK ${TESSELLON_NLOHMANN_ROOT}/nlohmann ${web_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${web_include})

if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()

# The engine, core and C functions in one static library that the page links.
file(GLOB tsgame_web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tsgame/src/*.cpp)
add_library(tsgame_web STATIC ${tsgame_web_sources})
target_include_directories(tsgame_web PUBLIC ${CMAKE_SOURCE_DIR}/tsgame/src
                                             ${CMAKE_SOURCE_DIR}/tsgame/include)
tessellon_warnings(tsgame_web)
target_compile_options(tsgame_web PUBLIC
  "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web_compat/atomic_ref.h")
