#!/bin/sh
# Builds BUILD and runs its tests, saying only what is worth reading: the
# build's output goes to BUILD/build.log and is shown (its end) only when the
# build fails; of the tests, the lines of those that pass are left out, so
# that what is left is the failures with their output and the summary.
#   scripts/quiet-test.sh BUILD JOBS [CMAKE-OPTION...]
# The options configure BUILD when it has no CMakeCache.txt yet.
set -eu
build=$1
jobs=$2
shift 2
log="$build/build.log"
mkdir -p "$build"
echo "Building $build (the log: $log)"
if ! { [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" "$@"; } >"$log" 2>&1 ||
  ! cmake --build "$build" -j "$jobs" >>"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "The build of $build failed; the whole log is $log" >&2
  exit 1
fi

# ctest's status comes out on descriptor 4, past the filter, whose own
# status (1 when it left every line out) does not count; what the filter
# keeps goes to standard output, on descriptor 3.
passed='^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$'
exec 3>&1
status=$({ { code=0; (cd "$build" && ctest --output-on-failure -j "$jobs" 2>&1) || code=$?
  echo "$code" >&4; } |
  { grep -v -E "$passed" >&3 || :; }; } 4>&1)
exit "$status"
