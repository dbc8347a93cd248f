#!/usr/bin/env bash
# Fails when one of the given programs loads a GTK or GDK library, directly or through another
# library: the toolkit and its headless host draw with cairo and pango only.
set -euo pipefail
for program in "$@"; do
  libs=$(ldd "$program")
  if ! grep -q 'libcairo' <<<"$libs"; then
    echo "$program: ldd lists no cairo, so its libraries cannot be judged" >&2
    exit 1
  fi
  if grep -iE 'lib(gtk|gdk)' <<<"$libs"; then
    echo "$program loads GTK or GDK" >&2
    exit 1
  fi
done
