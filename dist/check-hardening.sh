#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the hardening of built programs from the files themselves.
#   check-hardening.sh elf FILE...  a program for Linux: position-independent
#       (pie), its relocations read-only after start (relro) and all bound at
#       start (bindnow), the stack protector (stack-protector: it calls
#       __stack_chk_fail) and glibc's checked functions (fortify: it calls
#       __*_chk, which _FORTIFY_SOURCE puts in place of the plain calls).
#   check-hardening.sh pe FILE...   a program or DLL for Windows: ASLR
#       (dynamic-base, and relocations, without which Windows cannot move
#       it), with 64-bit entropy (high-entropy-va), and DEP (nx-compat).
#   check-hardening.sh deb PACKAGE.deb    every ELF file in a Debian package.
#   check-hardening.sh setup SETUP.exe    every PE file that an NSIS installer
#       installs (unpacked with 7z); not the installer itself nor the
#       uninstaller it writes (uninstall.exe): they are NSIS's stub, which
#       NSIS builds without relocations, so without ASLR (docs/reproducible.md).
# Prints each file with what it has, and fails naming what a file lacks.
#   check-hardening.sh --list elf|pe FILE  only prints what FILE has, a word
#       a line.
set -euo pipefail
export LC_ALL=C

elf_features() {
    local file=$1 out
    out=$(readelf -hlW --dynamic --dyn-syms "$file") || return 1
    grep -Eq '^ *Type: +DYN' <<<"$out" && grep -Eq '\(FLAGS_1\) +Flags:.* PIE' <<<"$out" && echo pie
    grep -Eq '^ *GNU_RELRO ' <<<"$out" && echo relro
    grep -Eq '\(FLAGS\) +.*BIND_NOW|\(BIND_NOW\)|\(FLAGS_1\) +Flags:.* NOW' <<<"$out" && echo bindnow
    grep -Eq ' UND __stack_chk_fail(@|$)' <<<"$out" && echo stack-protector
    grep -Eq ' UND __[a-z0-9_]+_chk(@|$)' <<<"$(grep -v __stack_chk_fail <<<"$out")" && echo fortify
    return 0
}

pe_features() {
    local file=$1 out bits
    out=$(x86_64-w64-mingw32-objdump -hp "$file") || return 1
    bits=$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\)$/\1/p' <<<"$out")
    [ -n "$bits" ] || { echo "$file: no DllCharacteristics in objdump -p" >&2; return 1; }
    bits=$((16#$bits))
    ((bits & 0x40)) && echo dynamic-base
    ((bits & 0x20)) && echo high-entropy-va
    ((bits & 0x100)) && echo nx-compat
    grep -Eq '^ *[0-9]+ +\.reloc ' <<<"$out" && echo relocations
    return 0
}

if [ "${1:-}" = --list ]; then
    "$2_features" "$3"
    exit
fi
# unpacked MAGIC FOLDER: the files under FOLDER that begin with MAGIC.
unpacked() {
    local file
    find "$2" -type f | sort | while read -r file; do
        cmp -s -n ${#1} "$file" <(printf '%s' "$1") && echo "$file"
    done
    return 0
}

kind=${1:-}
shift || true
case $kind in
    elf) required="pie relro bindnow stack-protector fortify" ;;
    pe) required="dynamic-base relocations high-entropy-va nx-compat" ;;
    deb | setup)
        [ $# -eq 1 ] || { echo "usage: $0 $kind FILE" >&2; exit 2; }
        tmp=$(mktemp -d)
        trap 'rm -rf "$tmp"' EXIT
        if [ "$kind" = deb ]; then
            dpkg-deb --extract "$1" "$tmp"
            mapfile -t files < <(unpacked $'\x7fELF' "$tmp")
            kind=elf
        else
            7z x -y -bd -o"$tmp" "$1" >"$tmp.log" 2>&1 || { cat "$tmp.log" >&2; rm -f "$tmp.log"; exit 1; }
            rm -f "$tmp.log"
            rm -f "$tmp/uninstall.exe"
            mapfile -t files < <(unpacked MZ "$tmp")
            kind=pe
        fi
        [ ${#files[@]} -gt 0 ] || { echo "FAIL: no $kind file in $1" >&2; exit 1; }
        echo "$1: ${#files[@]} $kind file(s)"
        "$0" "$kind" "${files[@]}" | sed "s|^$tmp/|  |"
        exit "${PIPESTATUS[0]}"
        ;;
    *) echo "usage: $0 [--list] elf|pe|deb|setup FILE..." >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "$0: no file to read" >&2; exit 2; }
status=0
for file in "$@"; do
    has=$("${kind}_features" "$file") || { echo "FAIL: $file cannot be read as $kind" >&2; status=1; continue; }
    lacks=""
    for feature in $required; do
        grep -qx "$feature" <<<"$has" || lacks+=" $feature"
    done
    if [ -n "$lacks" ]; then
        echo "FAIL: $file lacks:$lacks (has: $(echo $has))" >&2
        status=1
    else
        echo "$file: $(echo $has)"
    fi
done
exit $status
