#include "LngTestFixture.h"

#include "lng/LngTexts.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class LngExportTest : public LngTest {
 protected:
  QString pathInTemp(const QString& name) const { return m_tempDir.filePath(name); }

  static QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }

  QTemporaryDir m_tempDir;
};

TEST_F(LngExportTest, WritesSeparatorHintHeaderAndOneCrLfLinePerKey) {
  const QString path = pathInTemp(QStringLiteral("Quercula.csv"));
  QString error;
  ASSERT_TRUE(exportLanguageTable(path, &error)) << error.toStdString();
  const QByteArray bytes = readAll(path);

  // No byte order mark; CR LF after every line, the last one too, and no
  // bare LF anywhere.
  ASSERT_TRUE(bytes.startsWith("sep=\t\r\n"));
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));

  QByteArrayList lines = bytes.split('\n');
  ASSERT_TRUE(lines.takeLast().isEmpty());
  // "sep=", the heading, then one line per key.
  ASSERT_EQ(static_cast<std::size_t>(lines.size()), germanTexts().size() + 2);
  for (QByteArray& line : lines) {
    line.chop(1);  // the CR
  }
  EXPECT_EQ(lines[0], QByteArray("sep=\t"));
  EXPECT_EQ(lines[1], QByteArray("KEY\tDE\tEN\tFR"));

  QByteArrayList keys;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QByteArrayList fields = lines[i].split('\t');
    ASSERT_EQ(fields.size(), 4) << lines[i].toStdString();
    keys.append(fields[0]);
  }
  for (qsizetype i = 1; i < keys.size(); ++i) {
    EXPECT_LT(keys[i - 1], keys[i]);  // byte order is ordinal order for ASCII keys
  }
  // "2" sorts before "_".
  EXPECT_LT(keys.indexOf("COLORFORM_LABEL12_CAP"), keys.indexOf("COLORFORM_LABEL1_CAP"));

  // Texts as they are, in Windows-1252: "ü" is 0xFC, "é" 0xE9, double blanks kept.
  EXPECT_TRUE(lines.contains("HTML_HEADER\tERGEBNISPROTOKOLL\tResults\tProtocole des r\xE9sultats"));
  EXPECT_TRUE(lines.contains("COLORFORM_CBBRUSHSTYLETRUNK_ITEM0\tGef\xFCllt\tFilled\tPlein"));
  EXPECT_TRUE(lines.contains("MAINFORM_SAVEBMPDLG_FLT\tBitmap Dateien (*.bmp)|*.bmp\t"
                             "Bitmap files  (*.bmp)|*.bmp\tFichiers Bitmap  (*.bmp)|*.bmp"));
}

TEST_F(LngExportTest, EndsWithTheFrenchTable) {
  chooseLanguage(QStringLiteral("DEU"));
  ASSERT_TRUE(exportLanguageTable(pathInTemp(QStringLiteral("Quercula.csv"))));
  EXPECT_EQ(currentLanguage(), QStringLiteral("FR"));
  EXPECT_EQ(getLngText(QStringLiteral("HTML_HEADER")),
            QString::fromUtf8("Protocole des résultats"));
}

TEST_F(LngExportTest, ReplacesAnExistingFile) {
  const QString path = pathInTemp(QStringLiteral("Quercula.csv"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
  }
  ASSERT_TRUE(exportLanguageTable(path));
  const QByteArray bytes = readAll(path);
  EXPECT_FALSE(bytes.contains("xxx"));
  EXPECT_EQ(static_cast<std::size_t>(bytes.count("\r\n")), germanTexts().size() + 2);
}

TEST_F(LngExportTest, MissingFolderFailsAndLeavesTheLanguage) {
  chooseLanguage(QStringLiteral("DEU"));
  const QString path = pathInTemp(QStringLiteral("missing/Quercula.csv"));
  QString error;
  EXPECT_FALSE(exportLanguageTable(path, &error));
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(currentLanguage(), QStringLiteral("DE"));
  EXPECT_EQ(getLngText(QStringLiteral("HTML_HEADER")),
            QStringLiteral("ERGEBNISPROTOKOLL"));
  EXPECT_FALSE(exportLanguageTable(path));  // no error text wanted: still fails cleanly
}

TEST(DefaultExportPath, IsQuerculaCsvInTheTemporaryFolder) {
#ifdef Q_OS_WIN
  EXPECT_EQ(DefaultExportPath(), QStringLiteral("C:\\Temp\\Quercula.csv"));
#else
  EXPECT_EQ(defaultExportPath(), QDir(QDir::tempPath()).filePath(QStringLiteral("Quercula.csv")));
#endif
}

}  // namespace
