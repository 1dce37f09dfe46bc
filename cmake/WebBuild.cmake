# The game as a web page: the core, the platform and the browser host, linked against the
# libraries scripts/build-web-libs.sh built for the browser. Resources come from a native
# build's resources/ folder.
set(TESSARION_WEB_LIBS "" CACHE PATH "Prefix of the libraries built for the browser")
set(TESSARION_NATIVE_BUILD "" CACHE PATH "Native build folder whose resources/ the page packs")
if(NOT EXISTS "${TESSARION_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "TESSARION_WEB_LIBS must name the prefix of the browser libraries")
endif()
if(NOT EXISTS "${TESSARION_NATIVE_BUILD}/resources/normal")
  message(FATAL_ERROR "TESSARION_NATIVE_BUILD must name a native build with its resources")
endif()

# The page packs the resources under this folder of its own file system.
set(TESSARION_RESOURCE_DIR "/resources/")

# By full path: a -l name would make emscripten reach for a port of its own.
add_library(tessarion_web_libs INTERFACE)
target_include_directories(tessarion_web_libs SYSTEM INTERFACE
  "${TESSARION_WEB_LIBS}/include" "${TESSARION_WEB_LIBS}/include/SDL2")
foreach(lib SDL2_ttf SDL2_mixer freetype SDL2 png16 jpeg pugixml zip z)
  target_link_libraries(tessarion_web_libs INTERFACE "${TESSARION_WEB_LIBS}/lib/lib${lib}.a")
endforeach()

add_subdirectory(platform)
add_subdirectory(src)
add_subdirectory(hosts/common)
add_subdirectory(hosts/driver)
add_subdirectory(hosts/inspection)
add_subdirectory(tools/pack)
add_subdirectory(hosts/photos)
add_subdirectory(hosts/web)
add_subdirectory(bench/web)
