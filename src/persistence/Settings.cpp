/*
 * Holds typed settings in a TIniDocument that is loaded once by the constructor and written back
 * whole by UpdateFile, which the destructor calls if changes remain and no write has failed.
 * ReadValue picks its conversion by the type of the default value, and the write methods produce
 * text that the matching read understands. Values are stored through Put, which marks the document
 * modified only on a real change. Until UpdateFile succeeds, changes exist in memory only.
 */
#include "persistence/Settings.h"

#include "base/TextCodec.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// A settings file is a few kilobytes; anything near this is not one of ours, and
// reading it whole would only cost memory.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The day number of 30 December 1899, day 0 of TDateTime, counted from 1 January
// of year 1 as day 1.
constexpr double kDayNumberOfDayZero = 693594;
// Far beyond any calendar date; keeps the conversions defined.
constexpr double kMaxDays = 1e9;

const QString kTrue = QStringLiteral("Y");
const QString kFalse = QStringLiteral("N");

// Untyped stands for an invalid QVariant, which carries no type; Unsupported is a type with no
// text form here, and ReadValue and WriteValue answer it with an exception.
enum class Kind { Integer, Boolean, Float, Date, DateTime, String, Untyped, Unsupported };

Kind KindOf(const QVariant& v)
{
    if (!v.isValid())
        return Kind::Untyped;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return Kind::Integer;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Float;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QString:
        return Kind::String;
    default:
        return Kind::Unsupported;
    }
}

// Parses at 64 bits and then checks against T, so a number that does not fit becomes 0 instead of
// being cut or clamped: "300" read as uchar gives 0, and so does "-5".
template <typename T>
QVariant InRange(const QString& text)
{
    bool ok = false;
    // Whether plain char is signed depends on the platform, so the branch asks the type itself.
    if constexpr (std::is_signed_v<T>) {
        const qlonglong v = text.toLongLong(&ok);
        if (ok && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max())
            return QVariant::fromValue(static_cast<T>(v));
    } else {
        const qulonglong v = text.toULongLong(&ok);
        if (ok && v <= std::numeric_limits<T>::max())
            return QVariant::fromValue(static_cast<T>(v));
    }
    return QVariant::fromValue(T(0));
}

// The stored number as the default's integer type; text that is not a number of
// that type reads as 0.
QVariant IntegerOfType(const QString& text, const QVariant& defaultValue)
{
    const QString t = text.trimmed();
    switch (defaultValue.metaType().id()) {
    case QMetaType::Int:
        return InRange<int>(t);
    case QMetaType::LongLong:
        return InRange<qlonglong>(t);
    case QMetaType::Short:
        return InRange<short>(t);
    case QMetaType::Long:
        return InRange<long>(t);
    case QMetaType::SChar:
        return InRange<signed char>(t);
    case QMetaType::Char:
        return InRange<char>(t);
    case QMetaType::UInt:
        return InRange<uint>(t);
    case QMetaType::ULongLong:
        return InRange<qulonglong>(t);
    case QMetaType::UShort:
        return InRange<ushort>(t);
    case QMetaType::ULong:
        return InRange<ulong>(t);
    // Only unsigned char is left here, because ReadValue calls this just for types that KindOf
    // counts as integers.
    default:
        return InRange<uchar>(t);
    }
}

QString IntegerText(const QVariant& v)
{
    // Unsigned types take their own path because a 64-bit value above the signed maximum would
    // come out negative through toLongLong.
    switch (v.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return QString::number(v.toULongLong());
    default:
        return QString::number(v.toLongLong());
    }
}

bool IsWriteProtected(const QFileInfo& info)
{
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // A privileged user may be told that any file is writable, so the permission bits are tested
    // too: with all three write bits cleared the file counts as protected.
    return !info.isWritable() || !(info.permissions() & writeBits);
}

}  // namespace

TSettings::TSettings(const QString& path)
    : m_path(path.isEmpty() ? AppPaths::ForApplication().IniFile() : path)
{
    Load();
}

TSettings::~TSettings()
{
    // After a failed write the destructor does not try again; the caller has already had the
    // exception.
    if (!m_modified || m_writeFailed)
        return;
    try {
        UpdateFile();
    } catch (const EKernelError& e) {
        qWarning("%s", e.what());
    }
}

void TSettings::Load()
{
    QFile file(m_path);
    // A missing file is no error: the document stays empty and UpdateFile may create the file.
    if (!file.exists())
        return;
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        // The document stays empty although the file has content. The flag makes UpdateFile
        // refuse, since writing now would replace that content with the few keys set since.
        m_unreadable = true;
        return;
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so a partial text must be rejected here.
    if (file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return;
    }
    // A byte order mark left in front would keep Parse from seeing "[" at the start of the first
    // header.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    m_doc.Parse(TextCodec::Decode(bytes));
}

QString TSettings::Where(const QString& section, const QString& key) const
{
    // One arg call fills all three places at once, so a "%2" inside the path is not taken for a
    // placeholder.
    return QCoreApplication::translate("TSettings", "settings file \"%1\", section [%2], key \"%3\"").arg(m_path, section, key);
}

void TSettings::Put(const QString& section, const QString& key, const QString& text)
{
    // Checked before anything changes, because a name that is not storable would be read back as
    // another key or section.
    if (!TIniDocument::IsStorableSection(section) || !TIniDocument::IsStorableKey(key))
        throw EWriteError(QCoreApplication::translate("TSettings", "Cannot store this name in the %1").arg(Where(section, key)).toStdString());
    const std::optional<QString> old = m_doc.Value(section, key);
    // The comparison uses the decoded value. An equal one leaves the line as the user formatted it
    // and causes no write.
    if (old && *old == text)
        return;
    m_doc.SetValue(section, key, text);
    m_modified = true;
}

// Text that does not fit the type is treated by kind: integers and floats give 0, booleans false,
// and dates the default.
QVariant TSettings::ReadValue(const QString& section, const QString& key, const QVariant& defaultValue) const
{
    const std::optional<QString> stored = m_doc.Value(section, key);
    // This comes before the look at the type, so a default of an unsupported type is returned
    // unchanged when the key is missing.
    if (!stored)
        return defaultValue;
    const QString& text = *stored;
    switch (KindOf(defaultValue)) {
    case Kind::Integer:
        return IntegerOfType(text, defaultValue);
    case Kind::Boolean:
        // Only an exact "Y" is true; "y", "1" or an empty value reads as false, whatever the
        // default.
        return QVariant(text == kTrue);
    case Kind::Float: {
        QVariant v(FloatFromText(text));
        // FloatFromText returns a double; a float default gets a float back.
        v.convert(defaultValue.metaType());
        return v;
    }
    case Kind::Date: {
        bool ok = false;
        const qint64 day = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(DateUtil::ToQDate(DateFromDayNumber(day))) : defaultValue;
    }
    case Kind::DateTime: {
        bool ok = false;
        const qint64 day = text.trimmed().toLongLong(&ok);
        // The file holds whole days only, so the time of day written through WriteValue does not
        // come back.
        return ok ? QVariant(DateUtil::ToQDateTime(DateFromDayNumber(day))) : defaultValue;
    }
    case Kind::String:
        return QVariant(text);
    case Kind::Untyped:
        // Without a type the text is returned as a string, but an empty one gives nothing to go
        // by.
        if (!text.isEmpty())
            return QVariant(text);
        throw ESettingsError(QCoreApplication::translate("TSettings", "Empty value without a type in the %1").arg(Where(section, key)).toStdString());
    case Kind::Unsupported:
        break;
    }
    throw ESettingsError(QCoreApplication::translate("TSettings", "Cannot read a value of type %1 from the %2")
                             .arg(QString::fromLatin1(defaultValue.typeName()), Where(section, key))
                             .toStdString());
}

void TSettings::WriteValue(const QString& section, const QString& key, const QVariant& value)
{
    switch (KindOf(value)) {
    case Kind::Integer:
        return Put(section, key, IntegerText(value));
    case Kind::Boolean:
        return WriteBool(section, key, value.toBool());
    case Kind::Float:
        return WriteFloat(section, key, value.toDouble());
    case Kind::Date:
        return WriteDate(section, key, DateUtil::FromQDate(value.toDate()));
    case Kind::DateTime:
        return WriteDate(section, key, DateUtil::FromQDateTime(value.toDateTime()));
    case Kind::String:
        return WriteString(section, key, value.toString());
    // Stores an empty value, so the key exists afterwards.
    case Kind::Untyped:
        return WriteString(section, key, QString());
    case Kind::Unsupported:
        break;
    }
    throw EWriteError(QCoreApplication::translate("TSettings", "Cannot write a value of type %1 to the %2")
                          .arg(QString::fromLatin1(value.typeName()), Where(section, key))
                          .toStdString());
}

bool TSettings::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadValue(section, key, defaultValue).toBool();
}

qint32 TSettings::ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const
{
    // The int default limits the range to 32 bits, while WriteInteger accepts 64: a stored
    // 3000000000 reads as 0 here and needs ReadValue with a qlonglong default.
    return ReadValue(section, key, defaultValue).toInt();
}

double TSettings::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    return ReadValue(section, key, defaultValue).toDouble();
}

QString TSettings::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    // The default stands in for a missing key only; a stored empty value is returned as empty.
    return m_doc.Value(section, key).value_or(defaultValue);
}

TDateTime TSettings::ReadDate(const QString& section, const QString& key, TDateTime defaultValue) const
{
    const std::optional<QString> stored = m_doc.Value(section, key);
    if (!stored)
        return defaultValue;
    bool ok = false;
    const qint64 day = stored->trimmed().toLongLong(&ok);
    // Only a whole number counts as a day: "45000.5" gives the default.
    return ok ? DateFromDayNumber(day) : defaultValue;
}

void TSettings::WriteBool(const QString& section, const QString& key, bool value)
{
    Put(section, key, value ? kTrue : kFalse);
}

void TSettings::WriteInteger(const QString& section, const QString& key, qint64 value)
{
    Put(section, key, QString::number(value));
}

void TSettings::WriteFloat(const QString& section, const QString& key, double value)
{
    Put(section, key, FloatText(value));
}

void TSettings::WriteString(const QString& section, const QString& key, const QString& value)
{
    Put(section, key, value);
}

void TSettings::WriteDate(const QString& section, const QString& key, TDateTime value)
{
    Put(section, key, QString::number(DayNumber(value)));
}

bool TSettings::SectionExists(const QString& section) const
{
    return m_doc.HasSection(section);
}

bool TSettings::ValueExists(const QString& section, const QString& key) const
{
    return m_doc.Value(section, key).has_value();
}

QStringList TSettings::ReadSection(const QString& section) const
{
    return m_doc.Keys(section);
}

void TSettings::DeleteKey(const QString& section, const QString& key)
{
    // Without this check, deleting a key that is not there would mark the document modified and
    // rewrite the file for nothing.
    if (!ValueExists(section, key))
        return;
    m_doc.RemoveKey(section, key);
    m_modified = true;
}

void TSettings::EraseSection(const QString& section)
{
    if (!SectionExists(section))
        return;
    m_doc.RemoveSection(section);
    m_modified = true;
}

void TSettings::UpdateFile()
{
    if (!m_modified)
        return;
    // Always throws, so no step after a call to it runs. The flag it sets keeps the destructor
    // quiet, but an explicit UpdateFile may still try again.
    const auto fail = [this](const QString& why) {
        m_writeFailed = true;
        throw EWriteError(QCoreApplication::translate("TSettings", "Cannot write the settings file \"%1\": %2").arg(m_path, why).toStdString());
    };
    if (m_unreadable)
        fail(QCoreApplication::translate("TSettings", "it exists but could not be read"));
    const QFileInfo info(m_path);
    if (info.exists() && IsWriteProtected(info))
        fail(QCoreApplication::translate("TSettings", "it is read-only"));
    if (!QDir().mkpath(info.absolutePath()))
        fail(QCoreApplication::translate("TSettings", "its folder cannot be created"));
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure on the way
    // leaves the old settings whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    const QByteArray bytes = m_doc.ToText().toUtf8();
    // commit is reached only when every byte was accepted; otherwise the temporary file is
    // discarded.
    if (file.write(bytes) != bytes.size() || !file.commit())
        fail(file.errorString());
    m_modified = false;
    m_writeFailed = false;
}

QString TSettings::FloatText(double value)
{
    // Written with the C locale's "." and the shortest digits that read back equal.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double TSettings::FloatFromText(const QString& text)
{
    bool ok = false;
    // The C form is tried first, so "1.500" is 1.5 even where the dot groups thousands. "1,5"
    // fails here and gives 1.5 in a locale with a decimal comma.
    double value = text.trimmed().toDouble(&ok);
    if (ok)
        return value;
    // A hand-edited file may hold the user's own decimal separator.
    value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

qint64 TSettings::DayNumber(TDateTime date)
{
    // Infinite, undefined or huge values become 0, because converting them to an integer would be
    // undefined.
    if (!std::isfinite(date) || std::fabs(date) > kMaxDays)
        return 0;
    // The day as the calendar shows it (a time a hair before midnight is the next day).
    const double day = DateUtil::FromQDate(DateUtil::ToQDate(date));
    // 1 January 1900 at 18:00 is 2.75; its day is 2 and the stored number 693596.
    return static_cast<qint64>(day + kDayNumberOfDayZero);
}

TDateTime TSettings::DateFromDayNumber(qint64 dayNumber)
{
    // Undoes DayNumber for whole days: 693596 gives 2.0, midnight at the start of 1 January 1900.
    return static_cast<double>(dayNumber) - kDayNumberOfDayZero;
}
