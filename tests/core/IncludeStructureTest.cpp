// The source tree's include structure: each library includes only the libraries below it, no
// loop of includes between core's classes in different folders, the installation's folders
// depend on nothing else of core, and no library below the windows includes a widget header
// except the few controls the libraries own.
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct SourceFile
{
    QString Path;                // relative to the source root: "core/log/TLogHandler.cpp"
    QStringList ProjectIncludes; // #include "..."
    QStringList SystemIncludes;  // #include <...>
};

// Every .h and .cpp file below the folders of the root.
QList<SourceFile> ReadSources(const QString& root, const QStringList& folders)
{
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
        QRegularExpression::MultilineOption);
    QList<SourceFile> files;
    const QDir base(root);
    for (const QString& folder : folders) {
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            SourceFile source{base.relativeFilePath(path), {}, {}};
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                (m.captured(1) == QLatin1String("\"") ? source.ProjectIncludes
                                                      : source.SystemIncludes)
                    << m.captured(2);
            }
            files << source;
        }
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.Path < b.Path; });
    return files;
}

QString WithoutExtension(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('.')));
}

QString FolderOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// The class a file belongs to, named by its header without the extension: a header and its
// source are one class, and a source without a header of its own belongs to the class whose
// header name begins its name in the same folder (TSystemConfigHandlerColony.cpp).
QString ClassOf(const QString& path, const QSet<QString>& headers)
{
    const QString stem = WithoutExtension(path);
    if (headers.contains(stem))
        return stem;
    QString best = stem;
    for (const QString& header : headers) {
        if (stem.startsWith(header) && FolderOf(header) == FolderOf(stem) &&
            (best == stem || header.size() > best.size()))
            best = header;
    }
    return best;
}

using Graph = QHash<QString, QSet<QString>>;

// Which class includes which, among the files of one library ("core/").
Graph ClassGraph(const QList<SourceFile>& files, const QString& library)
{
    QSet<QString> headers;
    for (const SourceFile& file : files) {
        if (file.Path.endsWith(QLatin1String(".h")))
            headers << WithoutExtension(file.Path);
    }
    Graph graph;
    for (const SourceFile& file : files) {
        const QString from = ClassOf(file.Path, headers);
        graph[from];
        for (const QString& include : file.ProjectIncludes) {
            if (!include.startsWith(library))
                continue;
            const QString to = ClassOf(include, headers);
            if (to != from)
                graph[from] << to;
        }
    }
    return graph;
}

// The loops of the graph (its strongly connected parts of more than one node), each sorted.
QList<QStringList> Loops(const Graph& graph)
{
    QHash<QString, int> index;
    QHash<QString, int> low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> loops;
    int next = 0;
    std::function<void(const QString&)> visit = [&](const QString& node) {
        index[node] = low[node] = next++;
        stack << node;
        onStack << node;
        for (const QString& to : graph.value(node)) {
            if (!graph.contains(to))
                continue;
            if (!index.contains(to)) {
                visit(to);
                low[node] = std::min(low[node], low[to]);
            } else if (onStack.contains(to)) {
                low[node] = std::min(low[node], index[to]);
            }
        }
        if (low[node] != index[node])
            return;
        QStringList loop;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            loop << member;
        } while (member != node);
        if (loop.size() > 1) {
            loop.sort();
            loops << loop;
        }
    };
    QStringList nodes = graph.keys();
    nodes.sort();
    for (const QString& node : nodes) {
        if (!index.contains(node))
            visit(node);
    }
    std::sort(loops.begin(), loops.end());
    return loops;
}

// Loops whose classes lie in more than one folder. Classes of one folder that use each other
// (a connection and the queries it runs) are one family, not a loop between parts of core.
QList<QStringList> LoopsAcrossFolders(const Graph& graph)
{
    QList<QStringList> across;
    for (const QStringList& loop : Loops(graph)) {
        const QString folder = FolderOf(loop.first());
        if (std::any_of(loop.begin(), loop.end(),
                        [&](const QString& c) { return FolderOf(c) != folder; }))
            across << loop;
    }
    return across;
}

// The headers of Qt's widget module, as installed.
QSet<QString> WidgetHeaders()
{
    QSet<QString> names;
    const QDir folder(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!name.contains(QLatin1Char('.')))
            names << name;
    }
    return names;
}

// The files that include a widget header, with the header: "core/x/A.cpp: <QLabel>".
QStringList WidgetIncludes(const QList<SourceFile>& files, const QSet<QString>& widgetHeaders,
                           const QStringList& allowedClasses)
{
    QStringList found;
    for (const SourceFile& file : files) {
        if (allowedClasses.contains(WithoutExtension(file.Path)))
            continue;
        for (const QString& include : file.SystemIncludes) {
            QString name = include;
            if (name == QLatin1String("QtWidgets") ||
                name.startsWith(QLatin1String("QtWidgets/")) || widgetHeaders.contains(name))
                found << file.Path + QStringLiteral(": <") + include + QLatin1Char('>');
        }
    }
    return found;
}

// The libraries each library may include besides itself: the ones it depends on, directly or
// through another.
using Layers = QHash<QString, QStringList>;

// The includes of a library the layers do not allow it, with the file: "send/A.cpp: ui/B.h".
// An include without a folder names no library; a library outside the layers is not checked.
QStringList IncludesAgainstLayers(const QList<SourceFile>& files, const Layers& layers)
{
    QStringList found;
    for (const SourceFile& file : files) {
        const QString library = file.Path.section(QLatin1Char('/'), 0, 0);
        if (!layers.contains(library))
            continue;
        for (const QString& include : file.ProjectIncludes) {
            if (!include.contains(QLatin1Char('/')))
                continue;
            const QString target = include.section(QLatin1Char('/'), 0, 0);
            if (target != library && !layers.value(library).contains(target))
                found << file.Path + QStringLiteral(": ") + include;
        }
    }
    return found;
}

QString Describe(const QList<QStringList>& loops)
{
    QStringList lines;
    for (const QStringList& loop : loops)
        lines << loop.join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n'));
}

const QString kRoot = QStringLiteral(DORVESSA_SOURCE_DIR);

// The libraries below the windows.
const QStringList kLibrariesBelowUi = {QStringLiteral("core"),    QStringLiteral("model"),
                                       QStringLiteral("content"), QStringLiteral("render"),
                                       QStringLiteral("comm"),    QStringLiteral("send"),
                                       QStringLiteral("platform")};

// The program's layers: the card's formats (content) and its links (comm) meet in the
// procedures that send (send), which the windows (ui) run.
const Layers kLayers = {
    {QStringLiteral("platform"), {}},
    {QStringLiteral("core"), {QStringLiteral("platform")}},
    {QStringLiteral("render"), {QStringLiteral("core"), QStringLiteral("platform")}},
    {QStringLiteral("model"),
     {QStringLiteral("render"), QStringLiteral("core"), QStringLiteral("platform")}},
    {QStringLiteral("content"),
     {QStringLiteral("model"), QStringLiteral("render"), QStringLiteral("core"),
      QStringLiteral("platform")}},
    {QStringLiteral("comm"), {QStringLiteral("core"), QStringLiteral("platform")}},
    {QStringLiteral("send"),
     {QStringLiteral("content"), QStringLiteral("comm"), QStringLiteral("model"),
      QStringLiteral("render"), QStringLiteral("core"), QStringLiteral("platform")}},
    {QStringLiteral("ui"),
     {QStringLiteral("send"), QStringLiteral("content"), QStringLiteral("comm"),
      QStringLiteral("model"), QStringLiteral("render"), QStringLiteral("core"),
      QStringLiteral("platform")}},
};

// The controls the libraries below the windows own, which are widgets by what they are.
const QStringList kOwnedControls = {
    // The region preview control that every region draws itself into.
    QStringLiteral("render/preview/TRegionImage"),
    // The rich-text control the text regions keep their pages in.
    QStringLiteral("render/richtext/TEasyOleRichEdit"),
    // Our grid editor, standing in for the outside grid library.
    QStringLiteral("platform/gridctrl/GridEditorDialog"),
};

void WriteFile(const QString& root, const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(root + QLatin1Char('/') + path).path());
    QFile file(root + QLatin1Char('/') + path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

} // namespace

TEST(IncludeStructureTest, EachLibraryIncludesOnlyTheLibrariesBelowIt)
{
    const QList<SourceFile> files = ReadSources(kRoot, kLayers.keys());
    ASSERT_GT(files.size(), 500);
    const QStringList found = IncludesAgainstLayers(files, kLayers);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeStructureTest, CoreHasNoIncludeLoopAcrossItsFolders)
{
    const QList<SourceFile> files = ReadSources(kRoot, {QStringLiteral("core")});
    ASSERT_GT(files.size(), 50);
    const QList<QStringList> loops = LoopsAcrossFolders(ClassGraph(files, QStringLiteral("core/")));
    EXPECT_TRUE(loops.isEmpty()) << Describe(loops).toStdString();
}

TEST(IncludeStructureTest, InstallFoldersIncludeNothingElseOfTheProgram)
{
    for (const SourceFile& file : ReadSources(kRoot, {QStringLiteral("core/config")})) {
        if (WithoutExtension(file.Path) != QLatin1String("core/config/InstallFolders"))
            continue;
        const QStringList own = {QStringLiteral("core/config/InstallFolders.h")};
        for (const QString& include : file.ProjectIncludes)
            EXPECT_TRUE(own.contains(include))
                << file.Path.toStdString() << ": " << include.toStdString();
    }
}

TEST(IncludeStructureTest, NoWidgetHeaderBelowTheWindowsButTheOwnedControls)
{
    const QSet<QString> widgets = WidgetHeaders();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget")))
        << "no QtWidgets headers found below "
        << QLibraryInfo::path(QLibraryInfo::HeadersPath).toStdString();
    const QList<SourceFile> files = ReadSources(kRoot, kLibrariesBelowUi);
    ASSERT_GT(files.size(), 200);
    const QStringList found = WidgetIncludes(files, widgets, kOwnedControls);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// The checks themselves, on a small tree made for them: they must see what they look for.
TEST(IncludeStructureTest, ChecksFindLoopsAndWidgetHeadersInASmallTree)
{
    TempFolder tree;
    ASSERT_TRUE(tree.IsValid());
    const QString root = tree.Path();
    // a/A and b/B use each other through their sources; a/AMore.cpp is part of a/A.
    WriteFile(root, QStringLiteral("core/a/A.h"), "#pragma once\n");
    WriteFile(root, QStringLiteral("core/a/A.cpp"), "#include \"core/a/A.h\"\n");
    WriteFile(root, QStringLiteral("core/a/AMore.cpp"), "  #  include \"core/b/B.h\"\n");
    WriteFile(root, QStringLiteral("core/b/B.h"), "#pragma once\n#include <QString>\n");
    WriteFile(root, QStringLiteral("core/b/B.cpp"), "#include \"core/a/A.h\"\n#include <QLabel>\n");
    // c/C and c/D use each other inside one folder; e/E uses c/C, nothing uses e/E.
    WriteFile(root, QStringLiteral("core/c/C.h"), "#pragma once\n");
    WriteFile(root, QStringLiteral("core/c/C.cpp"), "#include \"core/c/D.h\"\n");
    WriteFile(root, QStringLiteral("core/c/D.h"), "#pragma once\n#include <QtWidgets/QMenu>\n");
    WriteFile(root, QStringLiteral("core/c/D.cpp"), "#include \"core/c/C.h\"\n");
    WriteFile(root, QStringLiteral("core/e/E.cpp"),
              "#include \"core/c/C.h\"\n#include <QLabelless>\n#include <QWidget>\n");

    const QList<SourceFile> files = ReadSources(root, {QStringLiteral("core")});
    const Graph graph = ClassGraph(files, QStringLiteral("core/"));
    EXPECT_EQ(Loops(graph),
              (QList<QStringList>{{QStringLiteral("core/a/A"), QStringLiteral("core/b/B")},
                                  {QStringLiteral("core/c/C"), QStringLiteral("core/c/D")}}));
    EXPECT_EQ(LoopsAcrossFolders(graph),
              (QList<QStringList>{{QStringLiteral("core/a/A"), QStringLiteral("core/b/B")}}));

    const QSet<QString> widgets = WidgetHeaders();
    EXPECT_EQ(WidgetIncludes(files, widgets, {}),
              (QStringList{QStringLiteral("core/b/B.cpp: <QLabel>"),
                           QStringLiteral("core/c/D.h: <QtWidgets/QMenu>"),
                           QStringLiteral("core/e/E.cpp: <QWidget>")}));
    EXPECT_EQ(
        WidgetIncludes(files, widgets, {QStringLiteral("core/c/D"), QStringLiteral("core/e/E")}),
        (QStringList{QStringLiteral("core/b/B.cpp: <QLabel>")}));
}

// The layer check on a small tree: a library reaching up or sideways is found, one reaching
// down or into itself is not.
TEST(IncludeStructureTest, LayerCheckFindsIncludesOfTheLibrariesAbove)
{
    TempFolder tree;
    ASSERT_TRUE(tree.IsValid());
    const QString root = tree.Path();
    WriteFile(root, QStringLiteral("send/S.h"), "#pragma once\n#include \"comm/C.h\"\n");
    WriteFile(root, QStringLiteral("send/S.cpp"),
              "#include \"send/S.h\"\n#include \"ui/W.h\"\n#include \"S.moc\"\n");
    WriteFile(root, QStringLiteral("comm/C.h"), "#pragma once\n#include \"send/S.h\"\n");
    WriteFile(root, QStringLiteral("comm/C.cpp"), "#include \"content/K.h\"\n");
    WriteFile(root, QStringLiteral("ui/W.h"), "#pragma once\n#include \"send/S.h\"\n");
    WriteFile(root, QStringLiteral("app/main.cpp"), "#include \"tests/T.h\"\n");

    const Layers layers = {{QStringLiteral("comm"), {QStringLiteral("core")}},
                           {QStringLiteral("send"), {QStringLiteral("comm")}},
                           {QStringLiteral("ui"), {QStringLiteral("send")}}};
    const QList<SourceFile> files = ReadSources(
        root, {QStringLiteral("send"), QStringLiteral("comm"), QStringLiteral("ui"),
               QStringLiteral("app")});
    EXPECT_EQ(IncludesAgainstLayers(files, layers),
              (QStringList{QStringLiteral("comm/C.cpp: content/K.h"),
                           QStringLiteral("comm/C.h: send/S.h"),
                           QStringLiteral("send/S.cpp: ui/W.h")}));
}
