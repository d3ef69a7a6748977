# altrix_library(NAME DEPS ...): a static library of every .cpp file in the calling folder.
function(altrix_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# altrix_test(NAME LIBS ...): one GoogleTest executable of every .cpp file in the calling folder,
# its cases registered with CTest one by one.
function(altrix_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ALTRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ALTRIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Generated assets (sounds, sprites, level pieces, skins) are written by our tools at build time
# into this second asset root; each tool adds its generating target to altrix_assets.
set(ALTRIX_GENERATED_ASSETS ${PROJECT_BINARY_DIR}/assets CACHE INTERNAL "generated asset root")
add_custom_target(altrix_assets ALL)
