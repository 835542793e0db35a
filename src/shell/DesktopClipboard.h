// The kernel's clipboard on the desktop's clipboard: the bytes under their own
// MIME type, so other programs see only what they understand.
#pragma once

#include "kernel/Clipboard.h"

class TDesktopClipboard : public IClipboard {
public:
    void SetData(const QString& format, const QByteArray& bytes) override;
    bool HasFormat(const QString& format) const override;
    QByteArray Data(const QString& format) const override;
};
