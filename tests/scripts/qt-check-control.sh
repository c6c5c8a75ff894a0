#!/bin/bash
# The Qt check on a product folder it must fail: a file of library/ that
# uses Qt files, folders and widgets behind texts holding "//" and quotes,
# beside a file that names Qt only in texts and comments. The check fails
# and names exactly the three uses of the first file.
#   qt-check-control.sh <source folder>
set -u
source_dir=$(cd "${1:?source folder}" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/library" "$root/platform"
cat >"$root/library/Leak.cpp" <<'CPP'
void Open(const QString& u)
{
    const char* home = "http://x"; QFile f(u);
    QString quoted = "a \"//\" in a text"; QDir d;
    char quote = '"'; QWidget* w = nullptr; // QPainter in a comment
}
CPP
cat >"$root/library/Clean.cpp" <<'CPP'
// QFile, QDir and QWidget live in platform/.
QString Words() { return QStringLiteral("QFile \"QDir\" // QWidget"); }
char Quote() { return '\''; } // QPainter
CPP
# Qt in platform/ is allowed.
echo 'QWidget* w; QFile f;' >"$root/platform/Window.cpp"

out=$("$source_dir/scripts/check-qt-in-platform" "$root" 2>&1)
code=$?
expected="Qt beyond its value types outside platform/ (3 places):
  library/Leak.cpp:3: QFile
  library/Leak.cpp:4: QDir
  library/Leak.cpp:5: QWidget"
if [ "$code" -ne 1 ] || [ "$out" != "$expected" ]; then
    echo "the Qt check ended with $code and said:" >&2
    echo "$out" >&2
    echo "instead of:" >&2
    echo "$expected" >&2
    exit 1
fi
