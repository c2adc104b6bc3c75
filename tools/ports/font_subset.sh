#!/bin/sh
# font_subset.sh OUT.otf CHARS_FILE -- makes a small Noto Sans CJK JP Bold
# holding exactly the characters of CHARS_FILE (UTF-8 text) plus printable
# ASCII (digits, Latin letters, basic punctuation and the space).
#
# Why: the web and Windows builds cannot ask fontconfig for the system's
# Noto Sans CJK (20 MB for the whole collection); they ship this subset,
# which holds only the text the game draws, instead.
#
# The font comes from Debian's fonts-noto-cjk (the Bold collection, the face
# whose family is "Noto Sans CJK JP"), the subsetter is pyftsubset from
# Debian's fonttools/python3-fonttools; both are installed when missing (as
# root, or through sudo). The font's licence (SIL Open Font License 1.1, in
# Debian's copyright file) is copied next to the output as
# OUT-LICENSE.txt (OUT without its extension). The result is checked to load
# (fontTools, and fc-scan where it is there) and to map exactly the wanted
# characters; its size is printed.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 OUT.otf CHARS_FILE" >&2
    exit 2
fi
OUT=$1
CHARS=$2
[ -f "$CHARS" ] || {
    echo "font_subset: no such file: $CHARS" >&2
    exit 1
}

log() { printf 'font_subset: %s\n' "$*" >&2; }
die() {
    log "error: $*"
    exit 1
}

# Debian's python3 (a python3 earlier on PATH may lack Debian's modules).
PY=/usr/bin/python3

. "$(dirname "$0")/../setup/packages.sh"
# shellcheck disable=SC2086  # one argument per package
sh "$(dirname "$0")/../setup/install_packages.sh" $FONT_SUBSET_PACKAGES

# The collection and the face number of Noto Sans CJK JP Bold in it.
TTC=""
INDEX=""
if command -v fc-list >/dev/null 2>&1; then
    line=$(fc-list -f '%{index} %{file}\n' ':family=Noto Sans CJK JP:style=Bold' | grep '\.ttc$' | sort | head -n 1 || true)
    if [ -n "$line" ]; then
        INDEX=${line%% *}
        TTC=${line#* }
    fi
fi
if [ -z "$TTC" ]; then
    TTC=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
    [ -f "$TTC" ] || die "Noto Sans CJK Bold not found (package fonts-noto-cjk)"
fi
# Check (or find) the face number by the face's own names.
INDEX=$("$PY" - "$TTC" "$INDEX" <<'EOF'
import sys
from fontTools.ttLib import TTCollection
path, hint = sys.argv[1], sys.argv[2]
faces = TTCollection(path, lazy=True).fonts
def names(f):
    n = f["name"]
    fam = n.getDebugName(16) or n.getDebugName(1)
    sub = n.getDebugName(17) or n.getDebugName(2)
    return fam, sub
order = ([int(hint)] if hint else []) + list(range(len(faces)))
for i in order:
    fam, sub = names(faces[i])
    if fam == "Noto Sans CJK JP" and sub == "Bold":
        print(i)
        break
else:
    sys.exit("no face Noto Sans CJK JP Bold in " + path)
EOF
)
log "source: $TTC, face $INDEX (Noto Sans CJK JP Bold)"

outdir=$(dirname "$OUT")
mkdir -p "$outdir"
tmp="$OUT.tmp.$$"
trap 'rm -f "$tmp"' EXIT

# Printable ASCII, U+0020..U+007E: digits, Latin letters, basic punctuation.
PYFTSUBSET=$(command -v pyftsubset || true)
if [ -n "$PYFTSUBSET" ]; then
    set -- "$PYFTSUBSET"
else
    set -- "$PY" -m fontTools.subset
fi
"$@" "$TTC" --font-number="$INDEX" \
    --text-file="$CHARS" --unicodes=U+0020-007E \
    --name-IDs='*' --notdef-outline \
    --output-file="$tmp" >&2

# Loads, and maps exactly the wanted characters (those the font has).
"$PY" - "$tmp" "$TTC" "$INDEX" "$CHARS" <<'EOF' >&2
import sys
from fontTools.ttLib import TTFont
out, ttc, index, chars = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
with open(chars, encoding="utf-8") as f:
    text = f.read()
want = {ord(c) for c in text if ord(c) >= 0x20 and c not in "\u200b\ufeff"}
want |= set(range(0x20, 0x7F))
full = TTFont(ttc, fontNumber=index, lazy=True).getBestCmap()
have = set(TTFont(out).getBestCmap())
absent = sorted(c for c in want if c not in full)
if absent:
    print("font_subset: warning: not in the font: " + " ".join("U+%04X" % c for c in absent))
expected = want - set(absent)
if have != expected:
    extra = sorted(have - expected)
    lost = sorted(expected - have)
    sys.exit("font_subset: wrong characters: extra %s, lost %s" % (
        ["U+%04X" % c for c in extra], ["U+%04X" % c for c in lost]))
print("font_subset: %d characters (%d from %s, %d ASCII)" % (
    len(have), len(have - set(range(0x20, 0x7F))), chars, 0x7F - 0x20))
EOF
if command -v fc-scan >/dev/null 2>&1; then
    fam=$(fc-scan --format '%{family[0]} %{style[0]}' "$tmp") || die "fc-scan cannot read the subset"
    log "fc-scan: $fam"
fi

mv "$tmp" "$OUT"
trap - EXIT
LICENSE="${OUT%.*}-LICENSE.txt"
cp /usr/share/doc/fonts-noto-cjk/copyright "$LICENSE"
log "licence: $LICENSE"
size=$(wc -c <"$OUT" | tr -d ' ')
echo "$OUT: $size bytes"
