# rur_add_test(NAME name SOURCES files... LIBS libs... [TIMEOUT s])
# A Qt Test executable run by CTest offscreen, in a fresh settings home of its own.
set(RUR_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor applied to every test's time-out")

function(rur_add_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Slower builds (the sanitizer build) stretch every time-out.
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${RUR_TEST_TIMEOUT_SCALE}")
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  rur_plain_moc(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} Qt5::Test)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${ARG_NAME} PRIVATE ${RUR_TEST_COMPILE_OPTIONS})
  rur_test_precompiled_headers(${ARG_NAME} ${ARG_LIBS})
  set(home ${CMAKE_BINARY_DIR}/testhome/${ARG_NAME})
  add_test(NAME ${ARG_NAME}
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/run-in-home.sh ${home} $<TARGET_FILE:${ARG_NAME}>)
  set_tests_properties(${ARG_NAME} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RUR_TEST_HOME=${home}")
endfunction()
