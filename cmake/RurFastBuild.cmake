# Build speed: libraries compile their sources in batches (unity build), and the tests share
# one precompiled header of the Qt headers they all include.

# rur_fast_build(target)
# Compiles a library's sources in batches. A source whose file-local names clash with another's
# in the same folder carries SKIP_UNITY_BUILD_INCLUSION (set in that folder's CMakeLists.txt).
option(RUR_UNITY_BUILD "Compile each library's sources in batches" ON)
set(RUR_UNITY_BATCH_SIZE 8 CACHE STRING "Sources compiled together in one batch")

function(rur_fast_build target)
  if(RUR_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RUR_UNITY_BATCH_SIZE})
  endif()
endfunction()

# rur_test_precompiled_headers(target)
# The test reuses the header precompiled once by rur_test_pch. The headers in it test no
# QT_<module>_LIB macro, so tests that link fewer Qt modules can use it too.
option(RUR_PRECOMPILED_HEADERS "Precompile the Qt headers the tests include" ON)

function(rur_test_precompiled_headers target)
  if(NOT RUR_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET rur_test_pch)
    set(source ${PROJECT_BINARY_DIR}/rur_test_pch.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Holds the tests' precompiled header.\n")
    endif()
    add_library(rur_test_pch OBJECT ${source})
    set_target_properties(rur_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(rur_test_pch PRIVATE Qt5::Widgets Qt5::Sql Qt5::Network Qt5::Test)
    target_precompile_headers(rur_test_pch PRIVATE
      <QtCore/QtCore>
      <QtTest/qtestcase.h> <QtTest/qsignalspy.h>
      <QtGui/QColor> <QtGui/QFont> <QtGui/QFontMetrics> <QtGui/QImage> <QtGui/QMouseEvent>
      <QtGui/QPainter> <QtGui/QPixmap>
      <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QGridLayout> <QtWidgets/QBoxLayout>
      <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QPushButton> <QtWidgets/QScrollBar>
      <QtSql/QSqlDatabase> <QtSql/QSqlQuery> <QtSql/QSqlRecord>
      <QtNetwork/QHostAddress> <QtNetwork/QUdpSocket>)
  endif()
  target_precompile_headers(${target} REUSE_FROM rur_test_pch)
  # The generated file that gathers the test's moc output is mostly empty: loading the
  # precompiled header would cost more than it saves.
  get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen_dir)
    set(autogen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen)
  endif()
  set_source_files_properties(${autogen_dir}/mocs_compilation.cpp PROPERTIES
    SKIP_PRECOMPILE_HEADERS ON)
endfunction()
