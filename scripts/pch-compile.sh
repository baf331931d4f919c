#!/usr/bin/env bash
# The compiler launcher of the precompiled common headers: compiles them, then writes a
# checksum beside the result (NAME.gch.sum). With pch_external_checksum the compiler cache
# hashes that small file, not the large precompiled header, at every compile that uses it.
# The checksum is taken of the header's preprocessed text without line markers, not of the
# compiled header: the compiled bytes differ from one compile to the next and carry the
# checkout's path, so a checksum of them would give every build and every clone keys of
# its own and no compile would ever be found in the cache again.
out=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
case $out in *.gch) ;; *) exec "$@" ;; esac
rm -f "$out.sum"
"$@" || exit

# The same command line preprocessing only: no dependency file, no output but the text.
args=()
skip=
for arg in "$@"; do
  if [ -n "$skip" ]; then skip=; continue; fi
  case $arg in
    -o|-MF|-MT|-MQ) skip=1; [ "$arg" = -o ] && args+=(-o "$out.i") ;;
    -MD|-MMD|-c) ;;
    *) args+=("$arg") ;;
  esac
done
[ "${args[0]##*/}" = ccache ] && args=("${args[@]:1}")
"${args[@]}" -E -P || exit
ccache --checksum-file "$out.i" > "$out.sum.part" && mv "$out.sum.part" "$out.sum"
rm -f "$out.i"
