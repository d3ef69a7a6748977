# altrix_library(NAME DEPS ... [PRIVATE_DEPS ...]): a static library of every .cpp file in the
# calling folder. DEPS are what its headers expose to its users; PRIVATE_DEPS only its sources use.
function(altrix_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# altrix_tool_front(NAME): the command-line front of one of our tools (argument parsing and a call
# into the tool's library). It compiles without the sanitizers, which triple the compile time of
# its argument parser; the tool's library, which the tool tests drive, keeps them and links them in.
function(altrix_tool_front name)
  get_target_property(options ${name} COMPILE_OPTIONS)
  list(REMOVE_ITEM options ${ALTRIX_SANITIZE_FLAGS})
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# Every test program of the tree, so that a tree built for the tests alone builds them:
# cmake --build <tree> --target altrix_tests.
add_custom_target(altrix_tests)

# The leak checker's settings for every test of a sanitizer tree, put ahead of what the caller's
# LSAN_OPTIONS says (a later setting wins; ASAN_OPTIONS=detect_leaks=0 switches the check off).
# intercept_tls_get_addr=0: the runtime records each dynamic TLS block (those of libraries loaded
# with dlopen: the Java VM, the GL driver) with bounds it guesses from the 16 bytes before the block;
# with glibc 2.36 those are the allocator's chunk header whenever the block starts 16 bytes past a
# page, and the leak checker's tracer thread then died scanning the made-up range ("Tracer caught
# signal 11"): in nearly every program with the VM's many threads, now and then after a GL context.
# The blocks of dlopen'd libraries are then no roots of the scan; our code's thread_local data lives
# in the program's static TLS, which still is one.
set(ALTRIX_TEST_ENVIRONMENT "")
if(ALTRIX_SANITIZE)
  set(ALTRIX_TEST_ENVIRONMENT ENVIRONMENT_MODIFICATION
    "LSAN_OPTIONS=string_prepend:intercept_tls_get_addr=0:suppressions=${PROJECT_SOURCE_DIR}/tests/leak_suppressions.txt:print_suppressions=0:")
endif()

# altrix_test(NAME LIBS ...): one GoogleTest executable of every .cpp file in the calling folder,
# its cases registered with CTest one by one (a case that skips itself shows as skipped).
function(altrix_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ALTRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ALTRIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${ALTRIX_TEST_ENVIRONMENT})
  add_dependencies(altrix_tests ${name})
endfunction()

# Generated assets (sounds, sprites, level pieces, skins) are written by our tools at build time
# into this second asset root; each tool adds its generating target to altrix_assets.
set(ALTRIX_GENERATED_ASSETS ${PROJECT_BINARY_DIR}/assets CACHE INTERNAL "generated asset root")
add_custom_target(altrix_assets ALL)
