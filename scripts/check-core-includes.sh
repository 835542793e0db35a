#!/usr/bin/env bash
# Fails when a source of the headless core includes a Qt UI module. The core
# (every folder of src/ but views/, shell/, app/ and any ui/ folder) links Qt
# Core only.
set -u
src=${1:?usage: check-core-includes.sh SRC_DIR}
ui_folders=(views shell app)

core=()
for dir in "$src"/*/; do
  name=$(basename "$dir")
  [[ " ${ui_folders[*]} " == *" $name "* ]] || core+=("$dir")
done
hits=$(grep -rnE '#\s*include\s*[<"](QtGui|QtWidgets|QtPrintSupport|QtMultimedia|QtSvg|QtNetwork|QWidget|QApplication|QGuiApplication|QPixmap|QImage|QColor|QFont|QClipboard|QPainter|QTextDocument|QAction|QIcon)\b' \
  "${core[@]}" 2>/dev/null | grep -v '/ui/')
if [ -n "$hits" ]; then
  echo "UI headers in the core:"
  echo "$hits"
  exit 1
fi
echo "core includes Qt Core only"
