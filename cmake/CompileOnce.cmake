# How the build avoids compiling the same thing twice: one precompiled header per kind of
# target (the Qt and standard headers its files include), shared with every target compiled
# with the same flags, and ccache told that a precompiled header is no reason to miss.

# ccache hashes the precompiled header's own defines and its file times unless told not to,
# and would then miss on every object that uses it (CMake passes -fpch-preprocess to gcc).
set(QUILLOMAT_CCACHE_SLOPPINESS "pch_defines,time_macros,include_file_mtime,include_file_ctime")

# The headers that nearly every window-free file includes: Qt Core and Network, QCoro's task,
# the JSON library and the standard library's containers.
set(QUILLOMAT_CORE_PCH
  <QObject> <QString> <QStringList> <QByteArray> <QList> <QHash> <QVariant> <QPointer> <QDebug>
  <QTimer> <QDateTime> <QUrl> <QFile> <QDir> <QFileInfo> <QCoreApplication> <QNetworkReply>
  <QCoroTask> <nlohmann/json.hpp>
  <algorithm> <functional> <memory> <optional> <stdexcept> <string> <vector> <map>)
# The test executables add Qt Test.
set(QUILLOMAT_TEST_PCH ${QUILLOMAT_CORE_PCH} <QTest> <QSignalSpy> <QTemporaryDir>)
# The window layers add Qt Gui, QML and Quick.
set(QUILLOMAT_UI_PCH ${QUILLOMAT_CORE_PCH}
  <QGuiApplication> <QImage> <QQmlEngine> <QQmlComponent> <QQuickItem> <QQuickWindow>)

option(QUILLOMAT_PCH "Precompile the Qt and standard headers each target uses" ON)

# quillomat_precompile(target HEADERS...): the target gets a precompiled header of its own.
function(quillomat_precompile target)
  if(QUILLOMAT_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# quillomat_reuse_precompiled(target from): the target compiles with the header `from` made;
# both must be compiled with the same flags and definitions, or gcc ignores it.
function(quillomat_reuse_precompiled target from)
  if(QUILLOMAT_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# Qt Test gives every target that links it two definitions naming its folders
# (QT_TESTCASE_BUILDDIR, QT_TESTCASE_SOURCEDIR), for QFINDTESTDATA. They differ from clone to
# clone, so no test object compiled in one folder was ever a cache hit in another (CI's fresh
# clone among them). Our tests find their files through QUILLOMAT_SOURCE_DIR, never
# QFINDTESTDATA: the definitions go, and Qt Test falls back to its defaults.
function(quillomat_portable_test_definitions)
  get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
endfunction()
