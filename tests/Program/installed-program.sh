#!/bin/sh
# An install runs where it was installed: the build is installed into a fresh prefix (as the README's
# `cmake --install … --prefix ~/.local` does), and the installed program, with nothing pointing it at the
# build or the sources, opens a document and paints its window.
# Usage: installed-program.sh CMAKE BUILD_DIR DOCUMENT WORKDIR
set -u
cmake=$1
build=$2
document=$3
work=$4
rm -rf "$work"
mkdir -p "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
# The installed program is as large as the build's; it goes when the test ends, its output stays.
trap 'rm -rf "$work/prefix"' EXIT

if ! "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAILED: cmake --install"
    exit 1
fi
cp "$document" "$work/document.excalidraw"

# The first frame ends the program; a document that did not open would leave no window to paint.
env -u VANTIRO_RENDERING_BUNDLE QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CONFIG_HOME="$work/config" VANTIRO_EXIT_AFTER_FIRST_FRAME=1 VANTIRO_LOG_LEVEL=info \
    "$work/prefix/bin/vantiro" "$work/document.excalidraw" >"$work/out" 2>&1
status=$?
cat "$work/out"
if [ "$status" != 0 ]; then
    echo "FAILED: the installed program ended with status $status"
    exit 1
fi
if ! grep -q "launch opened documents=1 files=1" "$work/out"; then
    echo "FAILED: the installed program did not open the document"
    exit 1
fi
echo "the installed program opened the document"
