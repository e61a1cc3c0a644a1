# Build speed: libraries compile their sources in batches (unity build), the widget tests
# share one precompiled header of the Qt headers they all include, test code is compiled
# without optimisation, tests and tools run moc on their own sources only, and programs are
# linked by lld where it is installed.

# Test code builds about three times faster unoptimised; the libraries under test keep the
# build's own flags. Line tables stay, for the trace of a failing test.
set(RUR_TEST_COMPILE_OPTIONS -O0 -g1)
# A dropped result of a test helper marked [[nodiscard]] (the waits on the bus among them) is
# an error: the wait that gave up would go unnoticed.
list(APPEND RUR_TEST_COMPILE_OPTIONS -Werror=unused-result)

# Line tables are enough for a backtrace, and keep objects and links small.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# The build runs links side by side: each on one thread, lld spends less CPU time than on many.
find_program(RUR_LLD ld.lld)
if(RUR_LLD)
  add_link_options(-fuse-ld=lld -Wl,--threads=1)
endif()

# rur_fast_build(target)
# Compiles a library's sources in batches. A source whose file-local names clash with another's
# in the same folder carries SKIP_UNITY_BUILD_INCLUSION (set in that folder's CMakeLists.txt).
option(RUR_UNITY_BUILD "Compile each library's sources in batches" ON)
set(RUR_UNITY_BATCH_SIZE 8 CACHE STRING "Sources compiled together in one batch")

# rur_plain_moc(target)
# For a program whose QObjects are all declared in its .cpp files (each includes "<name>.moc"):
# moc reads just that file, without the include paths, where AUTOMOC would read every header
# they reach and keep a scan step of its own for the target. A .cpp without a QObject gets an
# empty .moc.
function(rur_plain_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  get_target_property(sources ${target} SOURCES)
  set(mocdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(name ${path} NAME_WE)
    set(out ${mocdir}/${name}.moc)
    add_custom_command(OUTPUT ${out} COMMAND Qt5::moc -nn ${path} -o ${out}
                       DEPENDS ${path} Qt5::moc VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
  target_include_directories(${target} PRIVATE ${mocdir})
endfunction()

function(rur_fast_build target)
  if(RUR_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RUR_UNITY_BATCH_SIZE})
  endif()
endfunction()

# rur_test_precompiled_headers(target libs...)
# A test that links Qt Widgets (through libs) reuses the header precompiled once by rur_test_pch;
# any other test, the one of rur_test_core_pch. GCC takes a precompiled header only where every
# macro defined when it was built is defined again: rur_test_pch defines the macros of QtCore,
# QtGui, QtWidgets and QtTest alone, rur_test_core_pch those of QtCore and QtTest (the QtSql and
# QtNetwork headers come through their include paths), which every such test has.
option(RUR_PRECOMPILED_HEADERS "Precompile the Qt headers the tests include" ON)

# Sets out to TRUE when one of libs is, or links, Qt5::Widgets.
function(rur_links_widgets out)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending lib)
    if(lib STREQUAL "Qt5::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(lib IN_LIST seen OR NOT TARGET ${lib} OR lib MATCHES "^Qt5::")
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${lib} LINK_LIBRARIES)
    endif()
    if(deps)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# rur_test_pch_target(name qtlib headers...)
# The object library that holds one precompiled header for tests, made once.
function(rur_test_pch_target name qtlib)
  if(TARGET ${name})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Holds a precompiled header of the tests.\n")
  endif()
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${qtlib} Qt5::Test)
  target_compile_options(${name} PRIVATE ${RUR_TEST_COMPILE_OPTIONS})
  target_include_directories(${name} SYSTEM PRIVATE ${Qt5Sql_INCLUDE_DIRS} ${Qt5Network_INCLUDE_DIRS})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(rur_test_precompiled_headers target)
  if(NOT RUR_PRECOMPILED_HEADERS)
    return()
  endif()
  set(common <QtCore/QtCore> <QtTest/qtestcase.h> <QtTest/qsignalspy.h>
      <QtSql/QSqlDatabase> <QtSql/QSqlQuery> <QtSql/QSqlRecord>
      <QtNetwork/QHostAddress> <QtNetwork/QUdpSocket>)
  rur_links_widgets(widgets ${ARGN})
  if(widgets)
    rur_test_pch_target(rur_test_pch Qt5::Widgets ${common}
      <QtGui/QColor> <QtGui/QFont> <QtGui/QFontMetrics> <QtGui/QImage> <QtGui/QMouseEvent>
      <QtGui/QPainter> <QtGui/QPixmap>
      <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QGridLayout> <QtWidgets/QBoxLayout>
      <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QPushButton> <QtWidgets/QScrollBar>)
    target_precompile_headers(${target} REUSE_FROM rur_test_pch)
  else()
    # Tests without widgets take a header of QtCore, QtTest, QtSql and QtNetwork alone.
    rur_test_pch_target(rur_test_core_pch Qt5::Core ${common})
    target_precompile_headers(${target} REUSE_FROM rur_test_core_pch)
  endif()
endfunction()
