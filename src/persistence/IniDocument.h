// An ini text held in memory: [Section] headers and Key=Value lines, looked up
// without regard to letter case, written back with every line it did not touch
// kept as it was (comments, unknown lines and their order).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TIniDocument {
public:
    void Parse(const QString& text);
    QString ToText() const;

    bool HasSection(const QString& section) const;
    QStringList Keys(const QString& section) const;
    std::optional<QString> Value(const QString& section, const QString& key) const;

    // The key and the section must be storable as they are (see IsStorableKey and
    // IsStorableSection); the value may be any text.
    void SetValue(const QString& section, const QString& key, const QString& value);
    void RemoveKey(const QString& section, const QString& key);
    void RemoveSection(const QString& section);

    static bool IsStorableSection(const QString& section);
    static bool IsStorableKey(const QString& key);

    // One line holds one value: a value with a line break, a control character,
    // blanks at either end or a leading "=" is stored as "=" followed by its
    // percent-encoded UTF-8, so no value can add lines or keys of its own. Every
    // other value is stored as it is.
    static QString EncodeValue(const QString& value);
    static QString DecodeValue(const QString& stored);

private:
    struct Line {
        QString key;  // empty for comments and other lines kept only as text
        QString text;
    };
    struct Section {
        QString name;
        bool hasHeader = true;  // false for the lines before the first header
        std::vector<Line> lines;
    };

    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    static const Line* FindLine(const Section& section, const QString& key);

    std::vector<Section> m_sections;
};
