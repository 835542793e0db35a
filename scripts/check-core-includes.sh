#!/usr/bin/env bash
# Fails when a source of the headless core includes a Qt UI module. The core
# (everything but views/, shell/, app/ and any ui/ folder) links Qt Core only.
set -u
src=${1:?usage: check-core-includes.sh SRC_DIR}
hits=$(grep -rnE '#\s*include\s*[<"](QtGui|QtWidgets|QtPrintSupport|QtMultimedia|QtSvg|QtNetwork|QWidget|QApplication|QGuiApplication|QPixmap|QImage|QColor|QFont|QClipboard|QPainter|QTextDocument|QAction|QIcon)\b' \
  "$src"/kernel "$src"/persistence "$src"/scheduling "$src"/filtering "$src"/exchange "$src"/platform 2>/dev/null \
  | grep -v '/ui/')
if [ -n "$hits" ]; then
  echo "UI headers in the core:"
  echo "$hits"
  exit 1
fi
echo "core includes Qt Core only"
