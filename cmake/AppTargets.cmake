# app_layer(<target> DEPS <libs...>)
#   A static library of every .cpp below the calling folder. The folder is the include root
#   of its layer's parent, so code includes "Platform/Db/Database.h" or "Classes/Data/...".
function(app_layer target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  app_warnings(${target})
endfunction()

function(app_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# app_test(<target> LIBS <libs...>)
#   One GoogleTest binary of every .cpp in the calling folder, with the shared main.
function(app_test target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${_sources})
  target_link_libraries(${target} PRIVATE test_support ${ARG_LIBS})
  app_warnings(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;APP_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;APP_RESOURCES=${CMAKE_SOURCE_DIR}/Resources")
endfunction()
