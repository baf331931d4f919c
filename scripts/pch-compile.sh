#!/usr/bin/env bash
# The compiler launcher of the precompiled common headers: compiles them, then writes the
# checksum of the result beside it (NAME.gch.sum). With pch_external_checksum the compiler
# cache hashes that small file, not the large precompiled header, at every compile that uses
# it; hashing the header itself costs a build from a warm cache a large part of its time.
out=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
case $out in *.gch) rm -f "$out.sum" ;; esac
"$@" || exit
case $out in
  *.gch) ccache --checksum-file "$out" > "$out.sum.part" && mv "$out.sum.part" "$out.sum" ;;
esac
