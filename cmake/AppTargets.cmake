# app_layer(<target> DEPS <libs...>)
#   A static library of every .cpp below the calling folder, except in subfolders that have a
#   CMakeLists.txt of their own (they build a target of their own). The folder is the include
#   root of its layer's parent, so code includes "Platform/Db/Database.h" or "Classes/Data/...".
function(app_layer target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE _own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(_list IN LISTS _own_lists)
    get_filename_component(_own_dir ${_list} DIRECTORY)
    list(FILTER _sources EXCLUDE REGEX "^${_own_dir}/")
  endforeach()
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  app_warnings(${target})
endfunction()

function(app_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# app_test(<target> LIBS <libs...> [LOCK <name>])
#   One GoogleTest binary of every .cpp in the calling folder, with the shared main; tests holding
#   the same LOCK never run at the same time. The shared main sets up the tests' environment
#   itself: a list value (an ENVIRONMENT of several variables) does not survive test discovery
#   here, and took every property after it along.
function(app_test target)
  cmake_parse_arguments(ARG "" "LOCK" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${_sources})
  target_link_libraries(${target} PRIVATE test_support ${ARG_LIBS})
  app_warnings(${target})
  set(_properties "")
  if(ARG_LOCK)
    set(_properties PROPERTIES RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    ${_properties})
endfunction()
