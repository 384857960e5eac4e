#!/bin/sh
# Runs feston on a fresh copy of the sample board in BUILD/demo.
set -eu
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo"
cp -R "$top/examples/board/." "$demo/"
cd "$demo"
"$top/$build/feston" || echo "feston ended with status $?"
