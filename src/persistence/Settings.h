// TSettings: typed access to one ini settings file for the length of one load or
// save. Text forms: booleans "Y"/"N", decimals with "." whatever the locale,
// dates as the day number counted from 1 January of year 1 (day 1).
#pragma once

#include "base/DateTime.h"
#include "base/KernelErrors.h"
#include "persistence/IniDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// A value that cannot be read as the type asked for; the text names the file,
// the section and the key.
class ESettingsError : public EReadError {
public:
    using EReadError::EReadError;
};

class TSettings {
public:
    // The whole file is read here; a missing file reads as empty. Without a path,
    // the program's default ini file is used.
    explicit TSettings(const QString& path = QString());
    // Writes changes not yet written, as a last resort: callers that must know
    // whether the file was written call UpdateFile.
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    QString FileName() const { return m_path; }

    // A value of the default's type; an absent key yields the default unchanged.
    // A default without a type (QVariant()) gives a present, non-empty value as a
    // string. A present empty value with such a default, and a default of a type
    // that has no text form, raise ESettingsError.
    QVariant ReadValue(const QString& section, const QString& key, const QVariant& defaultValue) const;
    // Stores the text form of the value; a null value stores an empty text.
    // A type without a text form raises EWriteError.
    void WriteValue(const QString& section, const QString& key, const QVariant& value);

    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const;
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Midnight of the stored day.
    TDateTime ReadDate(const QString& section, const QString& key, TDateTime defaultValue) const;

    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteInteger(const QString& section, const QString& key, qint64 value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteString(const QString& section, const QString& key, const QString& value);
    // The time of day is dropped.
    void WriteDate(const QString& section, const QString& key, TDateTime value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const;
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    bool Modified() const { return m_modified; }
    // Writes the file if anything changed: into a temporary file in the same
    // folder, then renamed over the old one, so a failure leaves the old file
    // whole. Raises EWriteError naming the file when it cannot be written, when
    // it is read-only, or when it existed but could not be read (its content
    // would otherwise be lost).
    void UpdateFile();

    // The text forms, for callers that store values elsewhere.
    static QString FloatText(double value);
    static double FloatFromText(const QString& text);
    static qint64 DayNumber(TDateTime date);
    static TDateTime DateFromDayNumber(qint64 dayNumber);

private:
    void Load();
    QString Where(const QString& section, const QString& key) const;
    void Put(const QString& section, const QString& key, const QString& text);

    QString m_path;
    TIniDocument m_doc;
    bool m_modified = false;
    bool m_unreadable = false;  // the file exists but its content could not be had
    bool m_writeFailed = false;  // UpdateFile reported it; the destructor does not try again
};
