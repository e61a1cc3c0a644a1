# rur_add_test(NAME name SOURCES files... LIBS libs... [TIMEOUT s] [FUNCTION_TIMEOUT s] [OWN_OBJECTS]
#              [APART])
# A Qt Test executable run by CTest offscreen, in a fresh settings home of its own.
# APART: the test has no CTest entry of its own; rur_add_test_entry or rur_add_test_functions
# gives it its parts, which run side by side.
# FUNCTION_TIMEOUT: Qt Test's watchdog ends a test function (a row of its data) that runs longer,
# naming it and showing where it hangs; by default the test's own time-out.
# OWN_OBJECTS: the test is compiled in every build, also where RUR_TEST_OBJECTS is set (it
# names programs of its own build, or compiles code under test among its sources).
set(RUR_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor applied to every test's time-out")
# A build tree of the same sources, already built: the tests are linked from its objects
# instead of compiled again. The sanitizer build links the plain build's: the code under test
# is compiled with the sanitizers, the tests' own code once.
set(RUR_TEST_OBJECTS "" CACHE PATH "Build tree whose test objects the tests are linked from")

function(rur_add_test)
  cmake_parse_arguments(ARG "OWN_OBJECTS;APART" "NAME;TIMEOUT;FUNCTION_TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_FUNCTION_TIMEOUT)
    set(ARG_FUNCTION_TIMEOUT ${ARG_TIMEOUT})
  endif()
  # Slower builds (the sanitizer build) stretch every time-out.
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${RUR_TEST_TIMEOUT_SCALE}")
  math(EXPR ARG_FUNCTION_TIMEOUT "${ARG_FUNCTION_TIMEOUT} * ${RUR_TEST_TIMEOUT_SCALE}")
  if(RUR_TEST_OBJECTS AND NOT ARG_OWN_OBJECTS)
    # Where the other tree's build put each source's object.
    file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set(objects "")
    foreach(source IN LISTS ARG_SOURCES)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      if(NOT path MATCHES "\\.cpp$")
        continue()
      endif()
      file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${path})
      string(REPLACE "../" "__/" relative ${relative})
      list(APPEND objects ${RUR_TEST_OBJECTS}/${folder}/CMakeFiles/${ARG_NAME}.dir/${relative}.o)
    endforeach()
    set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    add_executable(${ARG_NAME} ${objects})
    set_target_properties(${ARG_NAME} PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF)
  else()
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    rur_plain_moc(${ARG_NAME})
    target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(${ARG_NAME} PRIVATE ${RUR_TEST_COMPILE_OPTIONS})
    rur_test_precompiled_headers(${ARG_NAME} ${ARG_LIBS})
  endif()
  # Every test's exit waits for Qt Test's watchdog thread to be gone (see the file).
  if(NOT TARGET rur_test_exit)
    add_library(rur_test_exit OBJECT ${PROJECT_SOURCE_DIR}/cmake/WatchdogExit.cpp)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} Qt5::Test rur_test_exit)
  set_target_properties(${ARG_NAME} PROPERTIES RUR_TEST_TIMEOUT ${ARG_TIMEOUT}
                        RUR_TEST_FUNCTION_TIMEOUT ${ARG_FUNCTION_TIMEOUT})
  if(NOT ARG_APART)
    rur_test_entry(${ARG_NAME} ${ARG_NAME} "" "")
  endif()
endfunction()

# rur_add_test_entry(NAME name ENTRY part [ARGS args...] [ENVIRONMENT vars...])
# A CTest entry name_part of the test made by rur_add_test: its program with the arguments (a
# test function, say) and the environment, in a fresh settings home of its own, with the test's
# time-outs.
function(rur_add_test_entry)
  cmake_parse_arguments(ARG "" "NAME;ENTRY" "ARGS;ENVIRONMENT" ${ARGN})
  rur_test_entry(${ARG_NAME}_${ARG_ENTRY} ${ARG_NAME} "${ARG_ARGS}" "${ARG_ENVIRONMENT}")
endfunction()

# rur_add_test_functions(NAME name SOURCE file [BY_INPUT functions...])
# A CTest entry name_<function> (see rur_add_test_entry) for each test function of the test made
# by rur_add_test, read from the slots in its source, so that a new one is never left out. A
# function of BY_INPUT runs as two, its rows by mouse and by finger apart (name_<function>_mouse,
# _finger, with RUR_TEST_INPUT set).
function(rur_add_test_functions)
  cmake_parse_arguments(ARG "" "NAME;SOURCE" "BY_INPUT" ${ARGN})
  get_filename_component(path ${ARG_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} source)
  string(REGEX MATCH "private slots:[^}]*" slots "${source}")
  string(REGEX REPLACE "private:.*" "" slots "${slots}")
  string(REGEX MATCHALL "void [A-Za-z0-9_]+\\(\\)" slots "${slots}")
  set(functions "")
  foreach(slot IN LISTS slots)
    string(REGEX REPLACE "void ([A-Za-z0-9_]+).*" "\\1" function "${slot}")
    if(NOT function MATCHES "^(initTestCase|cleanupTestCase|init|cleanup)$|_data$")
      list(APPEND functions ${function})
    endif()
  endforeach()
  if(NOT functions)
    message(FATAL_ERROR "no test functions found in ${ARG_SOURCE}")
  endif()
  foreach(function IN LISTS ARG_BY_INPUT)
    if(NOT function IN_LIST functions)
      message(FATAL_ERROR "${ARG_SOURCE} has no test function ${function}")
    endif()
  endforeach()
  foreach(function IN LISTS functions)
    if(function IN_LIST ARG_BY_INPUT)
      foreach(input mouse finger)
        rur_add_test_entry(NAME ${ARG_NAME} ENTRY ${function}_${input} ARGS ${function}
                           ENVIRONMENT RUR_TEST_INPUT=${input})
      endforeach()
    else()
      rur_add_test_entry(NAME ${ARG_NAME} ENTRY ${function} ARGS ${function})
    endif()
  endforeach()
endfunction()

function(rur_test_entry entry target arguments environment)
  get_target_property(timeout ${target} RUR_TEST_TIMEOUT)
  get_target_property(function_timeout ${target} RUR_TEST_FUNCTION_TIMEOUT)
  set(home ${CMAKE_BINARY_DIR}/testhome/${entry})
  add_test(NAME ${entry}
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/run-in-home.sh ${home} $<TARGET_FILE:${target}> ${arguments})
  # Qt Test's own watchdog (300 s a function) would end a slow function on a busy machine before
  # the test's time-out: it is given the test's limit for a function.
  math(EXPR function_timeout_ms "${function_timeout} * 1000")
  set(variables QT_QPA_PLATFORM=offscreen RUR_TEST_HOME=${home} QTEST_FUNCTION_TIMEOUT=${function_timeout_ms}
      ${environment})
  set_tests_properties(${entry} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${variables}")
endfunction()
