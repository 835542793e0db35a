// The 8-bit text of the database, the clipboard payload and CSV files
// (docs/file-format.md, "Text: the 8-bit rule").
// Writing: Windows-1252 when every character fits (and the bytes cannot be mistaken
// for UTF-8), otherwise UTF-8, so files of earlier programs stay byte-compatible
// and no typed character is lost.
// Reading: bytes that are valid UTF-8 and hold a non-ASCII byte are UTF-8;
// everything else is Windows-1252.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace TextCodec {

QByteArray Encode(const QString& text);
QString Decode(QByteArrayView bytes);

// Whether every character has a Windows-1252 byte.
bool FitsCp1252(const QString& text);
QByteArray EncodeCp1252(const QString& text);  // characters that do not fit become '?'
QString DecodeCp1252(QByteArrayView bytes);
bool IsValidUtf8(QByteArrayView bytes);

}  // namespace TextCodec
