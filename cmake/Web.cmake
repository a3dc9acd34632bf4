# The browser build (scripts/web.sh): emscripten has no pkg-config or system packages, so the targets the tree
# links against are made here from the libraries web.sh builds and the header-only packages of the machine.
set(INKDERBY_WEB_SDL2 "" CACHE PATH "SDL2 built for WebAssembly (install prefix)")
set(INKDERBY_WEB_BULLET "" CACHE PATH "Bullet built for WebAssembly (lib/ and include/bullet/)")
foreach(dir INKDERBY_WEB_SDL2 INKDERBY_WEB_BULLET)
  if(NOT EXISTS "${${dir}}/lib")
    message(FATAL_ERROR "${dir} (\"${${dir}}\") holds no libraries; scripts/web.sh builds them")
  endif()
endforeach()

# Header-only packages from /usr/include, linked one by one: the whole of /usr/include would shadow
# emscripten's own C library.
set(headers ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${headers})
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; scripts/setup.sh installs it")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${headers}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${headers})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${headers})

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE ${INKDERBY_WEB_SDL2}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${INKDERBY_WEB_SDL2}/lib/libSDL2.a)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${INKDERBY_WEB_BULLET}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${INKDERBY_WEB_BULLET}/lib/libBulletDynamics.a
  ${INKDERBY_WEB_BULLET}/lib/libBulletCollision.a ${INKDERBY_WEB_BULLET}/lib/libLinearMath.a)

# Debian ships stb compiled; here its implementations are compiled from the same headers.
enable_language(C)
add_library(inkderby_web_stb STATIC ${PROJECT_SOURCE_DIR}/web/stb.c)
target_include_directories(inkderby_web_stb PUBLIC ${headers}/stb)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE inkderby_web_stb)

# WebGL 2 comes with emscripten (no loader); the store is the browser's; the developer console stays native.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)

# The game throws and catches (asset errors, a store that cannot be written), so exceptions stay on; the
# coroutines come from <experimental/coroutine> (engine/core/Coroutine.h), which clang 14 calls deprecated.
add_compile_options(-fexceptions $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
