# qv_language_pack(TARGET t FILE_TITLE res040a SOURCE_DIR dir OUTPUT_DIR dir
#                  [VERSION text] [NO_VERSION])
# Builds a language pack library "<OUTPUT_DIR>/<FILE_TITLE>.so" from SOURCE_DIR's strings.inc
# and its one .ts file (compiled with lrelease and carried inside the library).
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(QV_LANGUAGE_PACK_DIR ${CMAKE_CURRENT_LIST_DIR}/../packs/language)
set(QV_REQUIRED_RESOURCE_VERSION "quorvin resource v4.6")

function(qv_language_pack)
  cmake_parse_arguments(ARG "NO_VERSION" "TARGET;FILE_TITLE;SOURCE_DIR;OUTPUT_DIR;VERSION" "" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION "${QV_REQUIRED_RESOURCE_VERSION}")
  endif()
  file(GLOB ts_files ${ARG_SOURCE_DIR}/*.ts)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET})
  set(qm ${work}/translation.qm)
  set(embedded ${work}/translation.c)
  if(ts_files)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
      COMMAND Qt6::lrelease -silent ${ts_files} -qm ${qm}
      DEPENDS ${ts_files} VERBATIM)
  else()
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
      COMMAND ${CMAKE_COMMAND} -E touch ${qm} VERBATIM)
  endif()
  add_custom_command(OUTPUT ${embedded}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${qm} -DOUTPUT=${embedded} -DSYMBOL=qv_pack_translation
            -P ${PROJECT_SOURCE_DIR}/cmake/QvEmbedFile.cmake
    DEPENDS ${qm} ${PROJECT_SOURCE_DIR}/cmake/QvEmbedFile.cmake VERBATIM)

  add_library(${ARG_TARGET} MODULE ${QV_LANGUAGE_PACK_DIR}/language_pack.c ${embedded})
  target_include_directories(${ARG_TARGET} PRIVATE ${ARG_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${ARG_TARGET} PRIVATE "QV_PACK_RESOURCE_VERSION=\"${ARG_VERSION}\"")
  if(ARG_NO_VERSION)
    # A library that is no language pack: the version export is left out.
    target_compile_definitions(${ARG_TARGET} PRIVATE QV_PACK_WITHOUT_VERSION)
  endif()
  target_compile_options(${ARG_TARGET} PRIVATE -Wall -Wextra $<$<BOOL:${QV_WERROR}>:-Werror>)
  set_target_properties(${ARG_TARGET} PROPERTIES
    PREFIX "" OUTPUT_NAME ${ARG_FILE_TITLE} C_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
endfunction()
