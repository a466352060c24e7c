# windows_libs.cmake -- the libraries of the Windows build, built static from Debian's
# source packages into KORVA_WIN_DEPS (scripts/windows_deps.sh), given the target names
# the Linux build gets from pkg-config, so the rest of the build is the same. The sound
# and the socket library and the crash trace's helpers come with the system.
if(NOT KORVA_WIN_DEPS)
  message(FATAL_ERROR "KORVA_WIN_DEPS: the folder scripts/windows_deps.sh installs into")
endif()
set(D ${KORVA_WIN_DEPS})
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
function(korva_win_lib name)               # name, then the library files and system libraries
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${D}/include
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
korva_win_lib(PkgConfig::GLFW ${D}/lib/libglfw3.a gdi32)
korva_win_lib(PkgConfig::GLEW ${D}/lib/libglew32.a OpenGL::GL)
set_property(TARGET PkgConfig::GLEW PROPERTY INTERFACE_COMPILE_DEFINITIONS GLEW_STATIC GLEW_NO_GLU)
korva_win_lib(PkgConfig::FREETYPE ${D}/lib/libfreetype.a)
set_property(TARGET PkgConfig::FREETYPE APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${D}/include/freetype2)
korva_win_lib(PkgConfig::FONTCONFIG)
korva_win_lib(PkgConfig::ALSA winmm)
korva_win_lib(meshoptimizer::meshoptimizer ${D}/lib/libmeshoptimizer.a)
# the sockets and the threads the simulation library uses
set(KORVA_SYS_LIBS ws2_32 Threads::Threads)
korva_win_lib(GTest::gtest ${D}/lib/libgtest.a Threads::Threads)
korva_win_lib(GTest::gtest_main ${D}/lib/libgtest_main.a GTest::gtest)
korva_win_lib(GTest::gmock ${D}/lib/libgmock.a GTest::gtest)
set(GTest_FOUND TRUE)
# stb is one header per library; the Linux package's header is the same source
find_path(STB_INCLUDE stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
