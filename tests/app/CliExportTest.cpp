// The exports of `tarvo`: the XML data file in any edition.
#include "CliTestSupport.h"

#include <QXmlStreamReader>

using cli_test::CliTest;
using cli_test::TRun;

TEST_F(CliTest, ExportXmlWritesTheWholeDatabaseInAnyEdition)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Fix <the> \"sink\""),
                                  QStringLiteral("--category"), QStringLiteral("Home")});
    const QString out = FilePath(QStringLiteral("tasks.tvxml"));
    const TRun run = Run({QStringLiteral("export-xml"), path, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    // Well formed, and it holds the task and its category.
    QXmlStreamReader xml(Bytes(out));
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Characters)
            texts.append(xml.text().toString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Fix <the> \"sink\"")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Home")));
    EXPECT_TRUE(texts.contains(id));
}

TEST_F(CliTest, ExportXmlThatCannotBeWrittenExitsWithTwo)
{
    const QString path = NewDatabase();
    const TRun nowhere = Run({QStringLiteral("export-xml"), path, FilePath(QStringLiteral("no/such/folder/x.tvxml"))});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_FALSE(nowhere.err.isEmpty());
    const TRun missing = Run({QStringLiteral("export-xml"), FilePath(QStringLiteral("missing.tvdb")),
                              FilePath(QStringLiteral("x.tvxml"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("x.tvxml"))));
}
