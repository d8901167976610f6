# Project-wide settings and the helpers every folder uses to declare its targets.

set(ORV_BIN ${CMAKE_BINARY_DIR}/bin)          # the product, laid out as it ships
set(ORV_TEST_BIN ${CMAKE_BINARY_DIR}/tests/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ORV_BIN})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${ORV_BIN})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Windows form of a Unix path as Wine maps it (Z: is /).
function(orv_wine_path out path)
  string(REPLACE "/" "\\" p "${path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()
orv_wine_path(ORV_BIN_W ${ORV_BIN})
orv_wine_path(ORV_SOURCE_W ${CMAKE_SOURCE_DIR})
orv_wine_path(ORV_BINARY_W ${CMAKE_BINARY_DIR})

add_compile_options(-msse2 -mfpmath=sse -Wall -Wno-unknown-pragmas)
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0700)
add_link_options(-static -static-libgcc -static-libstdc++)

# ---- FFmpeg (cross-built by scripts/setup.sh) --------------------------------
set(ORV_FFMPEG_DIR "/var/cache/orvelantrix/ffmpeg-current" CACHE PATH "FFmpeg install prefix")
if(EXISTS ${ORV_FFMPEG_DIR}/lib/pkgconfig/libavformat.pc)
  find_package(PkgConfig REQUIRED)
  set(ENV{PKG_CONFIG_LIBDIR} ${ORV_FFMPEG_DIR}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  pkg_check_modules(ORV_FF REQUIRED libavformat libavcodec libavfilter libswscale libswresample libavutil)
  add_library(orv_ffmpeg INTERFACE)
  target_include_directories(orv_ffmpeg SYSTEM INTERFACE ${ORV_FF_STATIC_INCLUDE_DIRS} ${ORV_FFMPEG_DIR}/include)
  target_link_options(orv_ffmpeg INTERFACE -L${ORV_FFMPEG_DIR}/lib)
  target_link_libraries(orv_ffmpeg INTERFACE ${ORV_FF_STATIC_LIBRARIES})
  set(ORV_HAVE_FFMPEG ON)
else()
  message(WARNING "FFmpeg not found in ${ORV_FFMPEG_DIR}: run scripts/setup.sh")
  set(ORV_HAVE_FFMPEG OFF)
endif()

# orv_add_program(<target> [OUTPUT_NAME n] [WINDOWS] [WMAIN] SOURCES ... LIBS ...)
# A program of the product, placed in bin/. WMAIN: entry point is wmain/wWinMain.
function(orv_add_program target)
  cmake_parse_arguments(A "WINDOWS;WMAIN" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(A_WINDOWS)
    add_executable(${target} WIN32 ${A_SOURCES})
  else()
    add_executable(${target} ${A_SOURCES})
  endif()
  if(A_WMAIN)
    target_link_options(${target} PRIVATE -municode)
  endif()
  if(A_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  target_link_libraries(${target} PRIVATE ${A_LIBS})
endfunction()

# orv_add_test_program(<target> [WMAIN] [WINDOWS] [OUTPUT_DIR d] [OUTPUT_NAME n] SOURCES ... LIBS ...)
# A helper program that tests start (stand-in workers, peers of a two-process test).
function(orv_add_test_program target)
  cmake_parse_arguments(A "WINDOWS;WMAIN" "OUTPUT_DIR;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(A_WINDOWS)
    add_executable(${target} WIN32 ${A_SOURCES})
  else()
    add_executable(${target} ${A_SOURCES})
  endif()
  if(A_WMAIN)
    target_link_options(${target} PRIVATE -municode)
  endif()
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${ORV_TEST_BIN})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${A_OUTPUT_DIR})
  if(A_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  target_link_libraries(${target} PRIVATE ${A_LIBS})
endfunction()

# Every test that shows a window, or starts a program that does, declares itself GUI
# (orv_add_test GUI, orv_add_script_test GUI). A GUI test runs in a session of its own
# (tests/gui-session.sh): its own Xvfb display and its own Wine desktop, on which every
# program it starts through tests/wine-run.sh ($ORV_WINE) runs, so GUI tests never share
# focus, the foreground window, the cursor or the stacking with each other. A test that
# shows windows without declaring itself GUI shares the default desktop with every
# other such test and will now and then lose its focus to them. `import -window root`
# in a GUI script test captures the session's screen only ($DISPLAY is the session's).
# After the test, a program of it still running is named and fails the test.
set(ORV_GUI_SESSION ${CMAKE_SOURCE_DIR}/tests/gui-session.sh)
set(ORV_GUI_ENV "ORV_GUI_LAUNCHER=${ORV_TEST_BIN}/orv_gui_desktop.exe")

# orv_add_test(<name> [GUI] [TIMEOUT s] SOURCES ... LIBS ... [DEPENDS targets...])
# A GoogleTest program run under Wine by CTest. Tests find the product through
# the environment: ORV_BIN_DIR (Windows path of bin/), ORV_TEST_BIN_DIR, ORV_SOURCE_DIR,
# ORV_BUILD_DIR (all Windows paths) and ORV_TEST_TMP (a scratch folder of this test).
function(orv_add_test name)
  cmake_parse_arguments(A "GUI" "TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORV_TEST_BIN})
  target_link_libraries(${name} PRIVATE ${A_LIBS} orv_gtest_main)
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
  if(A_GUI)
    add_dependencies(${name} orv_gui_desktop)
    add_test(NAME ${name} COMMAND bash ${ORV_GUI_SESSION} ${CMAKE_CROSSCOMPILING_EMULATOR}
             $<TARGET_FILE:${name}> --gtest_color=no)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(tmp ${CMAKE_BINARY_DIR}/tests/tmp/${name})
  file(MAKE_DIRECTORY ${tmp})
  orv_wine_path(tmp_w ${tmp})
  orv_wine_path(tbin_w ${ORV_TEST_BIN})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "ORV_BIN_DIR=${ORV_BIN};ORV_TEST_BIN_DIR=${tbin_w};ORV_BIN_W=${ORV_BIN_W};ORV_SOURCE_DIR=${ORV_SOURCE_W};ORV_BUILD_DIR=${ORV_BINARY_W};ORV_TEST_TMP=${tmp_w};${ORV_GUI_ENV}")
  if(A_GUI)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  endif()
endfunction()

# orv_add_script_test(<name> SCRIPT file [GUI] [TIMEOUT s] [ARGS ...])
# A native bash test (end to end: Wine programs plus native checkers). It gets
# ORV_BIN (Unix path of bin/), ORV_BUILD, ORV_SOURCE, ORV_NATIVE_BIN, ORV_WINE (the wrapper).
# GUI: the script runs in a GUI session (see above); every "$ORV_WINE" program it starts
# shares the session's desktop and display.
function(orv_add_script_test name)
  cmake_parse_arguments(A "GUI" "SCRIPT;TIMEOUT" "ARGS" ${ARGN})
  if(A_GUI)
    add_test(NAME ${name} COMMAND bash ${ORV_GUI_SESSION} bash ${A_SCRIPT} ${A_ARGS})
  else()
    add_test(NAME ${name} COMMAND bash ${A_SCRIPT} ${A_ARGS})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  set(tmp ${CMAKE_BINARY_DIR}/tests/tmp/${name})
  file(MAKE_DIRECTORY ${tmp})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "ORV_BIN=${ORV_BIN};ORV_TEST_BIN=${ORV_TEST_BIN};ORV_BUILD=${CMAKE_BINARY_DIR};ORV_SOURCE=${CMAKE_SOURCE_DIR};ORV_NATIVE_BIN=${CMAKE_BINARY_DIR}/native/bin;ORV_WINE=${CMAKE_SOURCE_DIR}/tests/wine-run.sh;ORV_BIN_DIR=${ORV_BIN};ORV_TEST_TMP=${tmp};${ORV_GUI_ENV}")
  if(A_GUI)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  endif()
endfunction()
