// The XML data file (".tvxml"): the whole database — categories, tasks, resources
// and assignments with their ids — for other programs. Written only, never read back.
#pragma once

#include <QString>

class QIODevice;
class ITMKernel;

namespace XmlDataFile {

// Writes the document to a device open for writing. Raises EWriteError when the
// device is not writable or does not take every byte.
void Export(const ITMKernel& kernel, QIODevice* device);

// Writes the document to a file (through ExportFile: a pipe or a device is
// written into, a database is never replaced). A file is replaced only once
// the whole document is written; a failure leaves any previous file as it was
// and raises EWriteError naming the file.
void ExportToFile(const ITMKernel& kernel, const QString& fileName);

// The text as XML 1.0 can hold it: characters the format forbids (most control
// characters, unpaired surrogates, U+FFFE and U+FFFF) become U+FFFD.
QString XmlSafe(const QString& text);

}  // namespace XmlDataFile
