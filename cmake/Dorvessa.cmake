# Shared settings of the project's own targets.

# The Qt and standard headers most sources include, compiled once: most of a source's compile
# time went to reading them. The program's targets share the set made for dorvessa_platform,
# the test programs the one made for dorvessa_testsupport (which adds the test frameworks).
# Every target compiles with the same options, so the compiler accepts the shared set
# everywhere; a target whose options no longer match fails to build (-Winvalid-pch with
# -Werror) instead of quietly reading the headers again.
set(DORVESSA_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <limits> <memory>
    <optional> <thread> <utility> <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
    <QHash> <QList> <QMutex> <QObject> <QPointer> <QSet> <QString> <QStringList> <QThread>
    <QTimer> <QVariant>
    <QColor> <QFont> <QImage> <QPainter>
    <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit>
    <QPushButton> <QVBoxLayout> <QWidget>)
set(DORVESSA_TEST_PRECOMPILED_HEADERS <gtest/gtest.h> <QSignalSpy> <QTest>)

function(dorvessa_precompiled_headers target)
    if(target STREQUAL "dorvessa_platform")
        target_precompile_headers(${target} PRIVATE ${DORVESSA_PRECOMPILED_HEADERS})
    elseif(target STREQUAL "dorvessa_testsupport")
        target_precompile_headers(${target} PRIVATE
            ${DORVESSA_PRECOMPILED_HEADERS} ${DORVESSA_TEST_PRECOMPILED_HEADERS})
    else()
        get_target_property(libraries ${target} LINK_LIBRARIES)
        if(libraries AND "dorvessa_testsupport" IN_LIST libraries)
            target_precompile_headers(${target} REUSE_FROM dorvessa_testsupport)
        else()
            target_precompile_headers(${target} REUSE_FROM dorvessa_platform)
        endif()
    endif()
endfunction()

function(dorvessa_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII
        QT_NO_CAST_TO_ASCII
        QT_NO_URL_CAST_FROM_STRING
        QT_DISABLE_DEPRECATED_BEFORE=0x060400)
    dorvessa_precompiled_headers(${target})
endfunction()

# One library per source folder. Sources are collected from the folder and its sub-folders,
# so adding a file needs no edit here. A folder without sources yet gives an interface target.
# The sources compile in batches of eight (DORVESSA_UNITY_BUILD); those listed after SEPARATE
# (paths relative to the folder) compile on their own, because their file-local names clash
# with another file's of the library.
function(dorvessa_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;SEPARATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/CMakeFiles/")
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(cpp)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
        dorvessa_target_options(${name})
        if(DORVESSA_UNITY_BUILD)
            set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
            foreach(file ${ARG_SEPARATE})
                if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
                    message(FATAL_ERROR "${name}: no source ${file} to compile on its own")
                endif()
            endforeach()
            list(TRANSFORM ARG_SEPARATE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
            set_source_files_properties(${ARG_SEPARATE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()
