# Helpers shared by every target of the project.
include(GoogleTest)

set(QV_WARNINGS -Wall -Wextra)
if(QV_WERROR)
  list(APPEND QV_WARNINGS -Werror)
endif()
set(QV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(QV_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)

# Libraries that must stay free of widgets, curl and liblinphone.
set(QV_FORBIDDEN_IN_LOGIC Qt6::Widgets CURL::libcurl linphone++ linphone)

function(qv_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

function(qv_target_defaults target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  if(QV_SANITIZE)
    target_compile_options(${target} PRIVATE ${QV_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE ${QV_SANITIZER_FLAGS})
  endif()
  if(QV_TSAN)
    target_compile_options(${target} PRIVATE ${QV_TSAN_FLAGS})
    target_link_options(${target} PRIVATE ${QV_TSAN_FLAGS})
  endif()
endfunction()

# qv_logic_library(name SOURCES ... LINKS ...): a widget-free static library.
function(qv_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  qv_target_defaults(${name})
  foreach(link ${ARG_LINKS})
    if(link IN_LIST QV_FORBIDDEN_IN_LOGIC)
      message(FATAL_ERROR "${name} is a logic library and may not link ${link}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QV_LOGIC_LIBRARIES ${name})
endfunction()

# qv_ui_library(name SOURCES ... LINKS ...): a library that may use widgets and platform libraries.
function(qv_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  qv_target_defaults(${name})
endfunction()

# qv_unit_test(name SOURCES ... LINKS ... [LABELS ...]): one GoogleTest executable run by CTest.
# Unit tests run in the staged runtime tree's parent so relative paths never touch the source tree.
function(qv_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  qv_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Copies a built executable or library into the staged runtime tree after each build.
function(qv_stage target)
  cmake_parse_arguments(ARG "" "SUBDIR" "" ${ARGN})
  set(dest ${QV_STAGE_DIR})
  if(ARG_SUBDIR)
    set(dest ${QV_STAGE_DIR}/${ARG_SUBDIR})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${dest}/
    VERBATIM)
endfunction()

# Adds every immediate subfolder of the current source folder that has a CMakeLists.txt.
function(qv_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
