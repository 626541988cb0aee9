#!/bin/sh
# Checks a built .gau with tools that share nothing with our code or with
# Windows' loader: llvm-readobj for the PE structure, the toolchain's nm and
# objdump for the symbols of the unstripped build.
#   check_structure.sh READOBJ NM OBJDUMP MODULE IMPORTS_ALLOWED BITMAP_IDS
# IMPORTS_ALLOWED and BITMAP_IDS are comma-separated.
set -eu
readobj=$1 nm=$2 objdump=$3 module=$4 allowed=$5 ids=$6
failures=0
fail() { echo "$module: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$readobj" --file-headers "$module" >"$tmp/headers"
grep -q "Machine: IMAGE_FILE_MACHINE_I386" "$tmp/headers" || fail "not built for Intel 386"
grep -q "Magic: 0x10B" "$tmp/headers" || fail "not PE32"
grep -q "IMAGE_FILE_DLL" "$tmp/headers" || fail "not a DLL"

# Exactly the two records, by their undecorated names.
"$readobj" --coff-exports "$module" | sed -n 's/^ *Name: //p' | sort >"$tmp/exports"
printf 'ImportTable\nLinkage\n' >"$tmp/want"
cmp -s "$tmp/exports" "$tmp/want" || fail "exports $(tr '\n' ' ' <"$tmp/exports")instead of ImportTable Linkage"

# System DLLs only.
"$readobj" --coff-imports "$module" | sed -n 's/^ *Name: //p' >"$tmp/imports"
while read -r dll; do
  lower=$(echo "$dll" | tr 'A-Z' 'a-z')
  case ",$allowed," in
    *",$lower,"*) ;;
    *) fail "imports $dll" ;;
  esac
done <"$tmp/imports"

# Bitmaps under their ids, all in Dutch (Netherlands), and one version
# resource; nothing else.
"$readobj" --coff-resources "$module" | awk '
  /^ *Type: / { type = $2 }
  /^ *Name: \(ID / { name = $3; sub(/\)/, "", name); if (type == "BITMAP") print "bitmap", name; else print "name", type, name }
  /^ *Language: \(ID / { lang = $3; sub(/\)/, "", lang); print "language", type, lang }
' >"$tmp/resources"
sed -n 's/^bitmap //p' "$tmp/resources" | sort -n >"$tmp/bitmaps"
echo "$ids" | tr ',' '\n' | sort -n >"$tmp/want"
cmp -s "$tmp/bitmaps" "$tmp/want" || fail "bitmap ids differ from the table: $(diff "$tmp/want" "$tmp/bitmaps" | grep '^[<>]' | tr '\n' ' ')"
grep '^language BITMAP ' "$tmp/resources" | grep -v ' 1043$' | head -1 | grep -q . && fail "a bitmap is not in language 0x0413"
[ "$(grep -c '^language BITMAP ' "$tmp/resources")" -eq "$(wc -l <"$tmp/want")" ] || fail "not one language per bitmap"
[ "$(grep -c '^name VERSIONINFO 1$' "$tmp/resources")" -eq 1 ] || fail "no version resource 1"
grep '^name ' "$tmp/resources" | grep -v '^name VERSIONINFO 1$' | head -1 | grep -q . && fail "resources other than bitmaps and the version"

# No static constructor of ours: no _GLOBAL__sub_I function, and the
# constructor table holds only the toolchain's frame registration.
"$nm" "$module" >"$tmp/symbols"
grep -q '_GLOBAL__sub_I' "$tmp/symbols" && fail "has static constructors: $(grep '_GLOBAL__sub_I' "$tmp/symbols" | awk '{print $3}' | tr '\n' ' ')"
grep -qi ' _*pthread_' "$tmp/symbols" && fail "has winpthread code linked in"
list=$(awk '$3 == "__CTOR_LIST__" { print $1 }' "$tmp/symbols")
if [ -z "$list" ]; then
  fail "no __CTOR_LIST__ symbol (stripped?)"
else
  start=$((0x$list))
  "$objdump" -s --start-address=$start --stop-address=$((start + 256)) "$module" | awk '
    /^ [0-9a-f]+ / { for (i = 2; i <= 5; i++) if (length($i) == 8 && $i ~ /^[0-9a-f]+$/) print substr($i,7,2) substr($i,5,2) substr($i,3,2) substr($i,1,2) }
  ' >"$tmp/words"
  first=$(head -1 "$tmp/words")
  [ "$first" = "ffffffff" ] || fail "__CTOR_LIST__ does not start with -1 ($first)"
  tail -n +2 "$tmp/words" | while read -r word; do
    [ "$word" = "00000000" ] && break
    owners=$(awk -v a="$word" 'tolower($1) == a && $3 !~ /^\./ { print $3 }' "$tmp/symbols" | tr '\n' ' ')
    case " $owners" in
      *" _register_frame_ctor "*) ;;
      *) echo "constructor $word (${owners:-unknown})" ;;
    esac
  done >"$tmp/ctors"
  [ -s "$tmp/ctors" ] && fail "constructor table entries besides the frame registration: $(tr '\n' ' ' <"$tmp/ctors")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$module: PE32 i386 DLL, exports ImportTable and Linkage, imports $(tr '\n' ' ' <"$tmp/imports")bitmaps $(wc -l <"$tmp/bitmaps") in 0x0413, version resource, no constructors of its own"
