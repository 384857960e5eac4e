#!/bin/sh
# Fails when a C++ file is not as clang-format writes it, or when a tracked
# text file has trailing blanks, CR line ends or no final newline.
set -eu
cd "$(dirname "$0")/.."
status=0
git ls-files '*.cc' '*.h' | xargs clang-format --dry-run -Werror || status=1
for f in $(git ls-files); do
  case $f in *.ans|*.ANS|*.asc|*.ASC) continue ;; esac
  grep -Iq . "$f" 2>/dev/null || continue
  if grep -n -E ' +$' "$f" >/dev/null; then echo "$f: trailing blanks"; status=1; fi
  if grep -q "$(printf '\r')" "$f"; then echo "$f: CR line ends"; status=1; fi
  if [ -n "$(tail -c 1 "$f")" ]; then echo "$f: no final newline"; status=1; fi
done
exit $status
